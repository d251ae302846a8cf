#pragma once

// The program's command and window ids, one name each. The toolkit's
// standard ids serve open (5000), close (5001), save (5003), save as
// (5004), exit (5006), help (5009) and about (5014): wxID_OPEN and so on.
//
// A number can stand for several meanings in different windows (6001 is
// the main frame's Connect, the parameter grid's change notification and
// the panels' "Add to sidebar"); each meaning has its own name, and a
// window binds only the names meant for it. Commands that travel up the
// window chain (menus, tools, the parameter menu) have numbers of their own.
// The header lives with the documents because they send two of them: the
// read command of a freshly identified drive and the remote-control field.

enum CommandId : int {
    // Commands of the menus and tool bars. A tool frame's or the task bar's
    // entry sends the same id as the main frame's entry of that command.
    ID_CONNECT = 6001,
    ID_DISCONNECT_TOOL = 6002,
    ID_READ_FROM_DEVICE = 6003,
    ID_WRITE_TO_DEVICE = 6004,
    ID_AUTO_WRITE = 6005,
    ID_DOWNLOAD_DATA = 6006,
    ID_FILE_DOWNLOAD = 6007,
    ID_FACTORY_SETTINGS = 6008,
    ID_IMPORT_TOOL = 6009,
    ID_EXPORT = 6010,
    ID_SHOW_ACTUAL_VALUES = 6012,
    ID_SHOW_PARAMETERS = 6013,
    ID_SHOW_ERROR_STATE = 6014,
    ID_SHOW_CONTROL = 6015,
    ID_SHOW_OSCILLOSCOPE = 6016,
    ID_SHOW_DEVELOPER = 6017,
    ID_SHOW_DEVICE_UTILIZATION = 6018,
    ID_SHOW_MULTI_PUMP = 6019,
    // The parameter menu (parameter frame, parameter pane, main frame).
    ID_DATA_SETS = 6024,
    ID_COMPARE = 6035,
    ID_COMPARE_WITH_FILE = 6036,
    ID_COMPARE_WITH_FACTORY_SETTINGS = 6037,
    ID_COMPARE_OFF = 6038,
    ID_CUSTOM_TOOL1 = 6039,
    ID_CUSTOM_TOOL2 = 6040,
    ID_CUSTOM_TOOL3 = 6041,
    ID_CUSTOM_TOOL4 = 6042,

    // Fields of the main frame's status bar.
    ID_STATUS_REMOTE_CONTROL = 6044,
    ID_STATUS_DRIVE_STATE = 6045,
    ID_STATUS_ACCESS_LEVEL = 6046,

    // The parameter frame's own commands and windows.
    ID_GROUP_SELECTOR = 6049,
    ID_NEW_ENTRY = 6050,
    ID_IMPORT_CONFIG_FILE = 6051,
    ID_PARAMETER_AUTO_WRITE_CHECK_BOX = 6053,
    ID_PARAMETER_MANUALS = 6054,
    // Manual i of the parameter frame's Help menu is this plus i.
    ID_PARAMETER_FIRST_MANUAL = 6055,
    ID_PARAMETER_FRAME_NOTIFICATION = 6156,

    // The main frame's own commands and windows.
    ID_SAVE_MOTOR_PARAMETERS = 8048,
    ID_SAVE_PARAMETER_UPDATE = 8049,
    ID_IMPORT_PARAMETERS = 8050,
    ID_RECENT_FILES = 8051,
    ID_SHOW_DEVICE_INFO = 8052,
    ID_PARAMETER_ADMINISTRATION = 8053,
    ID_MMI_ADMINISTRATION = 8054,
    ID_CHECK_DEVICE_TEXT = 8055,
    ID_CLOSE_DOCUMENT = 8056,
    ID_SELF_COMMISSIONING = 8057,
    ID_FIRMWARE_UPDATE = 8058,
    ID_LANGUAGE_TEXT_DOWNLOAD = 8059,
    ID_RESET_DEVICE = 8060,
    ID_DISCONNECT_MENU = 8061,
    ID_ACCESS_LEVEL = 8062,
    ID_SELECT_LANGUAGE = 8064,
    ID_EXPORT_ETHERCAT = 8065,
    ID_PROFINET_NAME = 8066,
    ID_BLUETOOTH_NAME = 8067,
    ID_DELETE_ERROR_HISTORY = 8068,
    ID_RESET_ETHERNETIP = 8069,
    ID_EXPORT_ALL_XML = 8070,
    ID_EXPORT_PARAMETER_XML = 8071,
    ID_DECODE_FILE = 8072,
    ID_TOGGLE_SIDE_BAR = 8073,
    ID_TOGGLE_TASK_BAR = 8074,
    ID_CLOSE_ALL_WINDOWS = 8075,
    ID_MANUALS = 8076,
    // Manual i of the main frame's Help menu is this plus i.
    ID_FIRST_MANUAL = 8077,
    ID_REFRESH_TIMER = 8178,
    ID_AUTO_WRITE_CHECK_BOX = 8179,
    ID_VALUE_NOTIFICATION = 8180,
    ID_TIMER = 8181,
    // Tool i of the Extra menu's "Tools" is this plus i; the first shares
    // the id of the submenu's own entry, which sends no command.
    ID_FIRST_TOOL = 8182,
    ID_RECONNECT_AS_PENDARO = 8283,
    ID_READ_WAIT_TIMER = 8284,

    // Window ids under which a document's change notifications and write
    // replies arrive (InverterDocument::Subscribe and friends).
    ID_GRID_CHANGE_NOTIFICATION = 6001,
    ID_GRID_REPLY = 6002,
    ID_ITEM_CHANGE_NOTIFICATION = 6001,
    ID_PARAMETER_PANE_NOTIFICATION = 6051,
    // An item's notice of the data set the drive reports.
    ID_DATA_SET_NOTIFICATION = 6050,

    // The "Add to sidebar" entry of the item panels' and of the parameter
    // dialog's context menu.
    ID_ADD_TO_SIDEBAR = 6001,
    ID_DIALOG_ADD_TO_SIDEBAR = 6153,
};
