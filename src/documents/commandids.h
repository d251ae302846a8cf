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

    // The items' notice of a parameter change: items with an entry field,
    // a switch or a list (the rest use ID_ITEM_CHANGE_NOTIFICATION).
    ID_FIELD_ITEM_CHANGE_NOTIFICATION = 6049,
    // The replies of an item's own writes, its override check box and its
    // entry field.
    ID_ITEM_WRITE_REPLY = 6050,
    ID_ITEM_OVERRIDE = 6051,
    ID_ITEM_FIELD = 6051,
    // The gauge's notice of changed descriptions or connection.
    ID_GAUGE_DESCRIPTION_NOTIFICATION = 6002,
    ID_ERROR_ITEM_LIST = 6050,
    ID_ERROR_ITEM_RESET = 6051,
    ID_PC_ON_OFF_START = 6052,
    ID_PC_ON_OFF_STOP = 6053,
    ID_PUSH_BUTTON_ITEM_BUTTON = 6049,
    ID_SETPOINT_ITEM_FIELD = 6052,
    ID_SETPOINT_ITEM_SLIDER = 6053,
    ID_SETPOINT_CONTROLLER_START = 6054,
    ID_SETPOINT_CONTROLLER_STOP = 6055,
    // The time graphs' (time and x-y over time): the notice of the time or
    // control value, the sampling timer, the pause entry and the delay.
    ID_TIME_GRAPH_AXIS_NOTIFICATION = 6002,
    ID_TIME_GRAPH_TIMER = 6003,
    ID_TIME_GRAPH_PAUSE = 6004,
    ID_TIME_GRAPH_DELAY_TIMER = 6005,
    ID_TIMER_ITEM_DURATION_REPLY = 6050,
    ID_TIMER_ITEM_DURATION_FIELD = 6051,
    ID_TIMER_ITEM_START = 6052,
    ID_TIMER_ITEM_START_TIMER = 6053,
    ID_TIMER_ITEM_STOP = 6054,
    ID_TIMER_ITEM_COUNTDOWN = 6055,
    ID_TIMER_ITEM_LISTENER_REPLY = 6056,
    ID_TOOL_ITEM_TIP_TIMER = 6001,
    ID_CHOICE_ITEM_WRITE_REPLY = 6053,
    ID_EDIT_ITEM_WRITE_REPLY = 6052,
    ID_EDIT_ITEM_OVERRIDE = 6053,
    ID_LED_ITEM_ON_OFF = 6052,

    // The documents' connect time-out timer.
    ID_CONNECT_TIMER = 6053,
    // The scope notifier's events to its document.
    ID_SCOPE_STARTED = 6049,
    ID_SCOPE_STOPPED = 6050,
    ID_SCOPE_ERROR = 6051,
    ID_SCOPE_STATUS = 6052,
    ID_SCOPE_DEVICE_STATUS = 6054,
    ID_SCOPE_DEVICE_DATA = 6055,

    // The parameter grid's context menu, also in the host's parameter menu.
    ID_ADD_VALUE_TO_SIDEBAR = 6003,
    ID_ADD_VALUE2_TO_SIDEBAR = 6004,
    ID_COPY_VALUE_TO_VALUE2 = 6025,
    ID_COPY_VALUE2_TO_VALUE = 6026,
    ID_COPY_ALL_VALUE_TO_VALUE2 = 6027,
    ID_COPY_ALL_COMPARE_TO_VALUE2 = 6028,
    ID_COPY_ALL_COMPARE2_TO_VALUE2 = 6029,
    ID_COPY_ALL_VALUE2_TO_VALUE = 6030,
    ID_COPY_ALL_COMPARE_TO_VALUE = 6031,
    ID_COPY_ALL_COMPARE2_TO_VALUE = 6032,
    ID_COPY_COMPARE_TO_VALUE = 6033,
    ID_COPY_COMPARE2_TO_VALUE2 = 6034,
    // The parameter pane's processor grid and commissioning button.
    ID_PARAMETER_PANE_PROCESSOR_GRID = 6050,
    ID_PARAMETER_PANE_COMMISSIONING = 6049,

    // The oscilloscope: its windows' commands and timer, and the control
    // panel's fields with their spin buttons; each channel's controls take
    // ID_SCOPE_CHANNEL_CONTROLS_START plus six per channel.
    ID_SAVE_SCOPE_DATA = 6020,
    ID_SCOPE_EXPORT_IMAGE = 6021,
    ID_SCOPE_EXPORT_DATA = 6022,
    ID_SCOPE_ADD_COMMENT = 6023,
    ID_SCOPE_REFRESH_TIMER = 6004,
    ID_SCOPE_TIME_PER_DIV = 6049,
    ID_SCOPE_TIME_PER_DIV_SPIN = 6050,
    ID_SCOPE_TIME_POSITION = 6051,
    ID_SCOPE_TIME_POSITION_SPIN = 6052,
    ID_SCOPE_DURATION = 6053,
    ID_SCOPE_DURATION_SPIN = 6054,
    ID_SCOPE_SAMPLE_INTERVAL = 6055,
    ID_SCOPE_SAMPLE_INTERVAL_SPIN = 6056,
    ID_SCOPE_SAMPLE_COUNT = 6057,
    ID_SCOPE_INTERNAL_SCOPE = 6058,
    ID_SCOPE_PRESCALER = 6059,
    ID_SCOPE_PRESCALER_SPIN = 6060,
    ID_SCOPE_TRIGGER = 6061,
    ID_SCOPE_THRESHOLD = 6062,
    ID_SCOPE_THRESHOLD_SPIN = 6063,
    ID_SCOPE_CHANNEL_CONTROLS_START = 6064,
    ID_SCOPE_CHANNEL_CONTROLS_END = 6184,

    // The schematic page's menu.
    ID_SCHEMATIC_RELOAD = 6001,
    ID_SCHEMATIC_TOGGLE_GRID = 6002,
    ID_SCHEMATIC_TOGGLE_FIXED_SCALE = 6003,

    // The tool frames' own commands and windows; a frame's Help menu holds
    // manual i under its first manual's id plus i.
    ID_ACTUAL_VALUES_REFRESH = 6002,
    ID_ACTUAL_VALUES_ACTIVITY = 6003,
    ID_ACTUAL_VALUES_MANUALS = 6004,
    ID_ACTUAL_VALUES_FIRST_MANUAL = 6005,
    // The button that ends the PC's manual control.
    ID_RESET_MANUAL_CONTROL = 6002,
    ID_CONTROL_MANUALS = 6003,
    ID_CONTROL_FIRST_MANUAL = 6004,
    ID_DEVICE_INFO_MANUALS = 6002,
    ID_DEVICE_INFO_FIRST_MANUAL = 6003,
    ID_ERROR_STATE_HISTORY = 6001,
    ID_ERROR_STATE_REFRESH = 6002,
    ID_ERROR_STATE_DRIVE_STATE = 6003,
    ID_ERROR_STATE_ACTIVITY = 6004,
    ID_ERROR_STATE_MANUALS = 6005,
    ID_ERROR_STATE_FIRST_MANUAL = 6006,
    ID_MULTI_PUMP_DRIVE_STATE = 6001,
    ID_MULTI_PUMP_ACTIVITY = 6002,
    ID_MULTI_PUMP_MANUALS = 6003,
    ID_MULTI_PUMP_FIRST_MANUAL = 6004,
    // The panels inside them.
    ID_UTILIZATION_NOTEBOOK = 6001,
    ID_UTILIZATION_NOTIFICATION = 6002,
    ID_UTILIZATION_TEMPERATURE_GRID = 6003,
    ID_UTILIZATION_LOAD_GRID = 6004,
    ID_UTILIZATION_CHOICE = 6005,
    ID_UTILIZATION_CHART_TYPE = 6006,
    ID_ERROR_STATE_CHRONOLOGY = 6001,
    ID_ERROR_STATE_COUNTERS = 6002,
    ID_ERROR_STATE_NOTEBOOK = 6003,
    // The error state panel's notice that a read pass ended.
    ID_ERROR_STATE_NOTIFICATION = 6008,
    ID_ERROR_STATE_CLEAR = 6009,
    ID_MULTI_PUMP_TIMER = 6002,
    ID_MULTI_PUMP_TABLE = 6003,
    ID_MULTI_PUMP_ACKNOWLEDGE = 6004,

    // The dialogs' own windows and timers.
    ID_ACCESS_LEVEL_CHOICE = 6049,
    // The access-parameter dialog's timers: close, abort, and the look
    // after the close timer whether the own thread has ended.
    ID_ACCESS_CLOSE_TIMER = 6001,
    ID_ACCESS_ABORT_TIMER = 6002,
    ID_ACCESS_STOP_TIMER = 6005,
    ID_DEVICE_ACTION_BUTTON = 6049,
    ID_DEVICE_NAME_TEXT = 6049,
    ID_DEVICE_NAME_READ = 6050,
    ID_DEVICE_NAME_WRITE = 6051,
    ID_DEVICE_NAME_WRITE_REPLY = 6052,
    ID_DEVICE_NAME_CHANGED = 6053,
    ID_AMORTISATION_LOAD = 6049,
    ID_AMORTISATION_MACHINE = 6050,
    ID_AMORTISATION_POWER = 6051,
    ID_SELECT_PORT_LIST = 6001,
    ID_SELECT_PORT_TYPE = 6002,
    ID_SELECT_PORT_DRIVE_NUMBER = 6003,
    ID_SELECT_PORT_BLUETOOTH = 6004,
    ID_SELECT_PORT_PROBE_TIMER = 6006,
    ID_SELECT_PORT_INTERFACE = 6007,
    ID_SELECT_PORT_IP_ADDRESS = 6008,
    ID_SELF_COMMISSIONING_TIMER = 6000,

    // The side bar's buttons and notifications.
    ID_SIDE_BAR_UP = 6900,
    ID_SIDE_BAR_DOWN = 6901,
    ID_SIDE_BAR_TOP = 6902,
    ID_SIDE_BAR_BOTTOM = 6903,
    ID_SIDE_BAR_REMOVE = 6904,
    ID_SIDE_BAR_NOTIFY = 6905,
    ID_SIDE_BAR_LOG_BUTTON = 6906,

    // The task bar's entries; parameter page i of the task bar is the first
    // parameter item plus i, 101 at most.
    ID_TASK_DOCUMENT_NOTIFY = 7048,
    ID_TASK_COCKPIT = 7049,
    ID_TASK_PARAMETER = 7050,
    ID_TASK_DEVELOPER = 7051,
    ID_TASK_DEVICE_UTILIZATION = 7052,
    ID_TASK_MULTIPUMP = 7053,
    ID_TASK_ACTUAL_VALUES = 7054,
    ID_TASK_ERROR = 7055,
    ID_TASK_CONTROL = 7056,
    ID_TASK_OSCILLOSCOPE = 7057,
    ID_TASK_FIRST_PARAMETER_ITEM = 7058,
    ID_TASK_LAST_PARAMETER_ITEM = 7158,

    // The developer window's windows and timer.
    ID_DEVELOPER_SUBSCRIPTION = 6100,
    ID_DEVELOPER_HEADER_GRID = 6101,
    ID_DEVELOPER_COEFFICIENT_GRID = 6102,
    ID_DEVELOPER_LUT_GRID = 6103,
    ID_DEVELOPER_READ = 6104,
    ID_DEVELOPER_WRITE = 6105,
    ID_DEVELOPER_WRITE_LUT_BIN = 6106,
    ID_DEVELOPER_READ_LUT_BIN = 6107,
    ID_DEVELOPER_WRITE_PARAMETER_BIN = 6108,
    ID_DEVELOPER_WRITE_MOTOR_PARAMETER_BIN = 6109,
    ID_DEVELOPER_UNIVERSAL_TEXT = 6110,
    ID_DEVELOPER_TERAVON_TEXT = 6111,
    ID_DEVELOPER_PULS_MAP_TEXT = 6112,
    ID_DEVELOPER_TIMER = 6113,
    ID_DEVELOPER_ACTIVITY = 6114,

    // The live oscilloscope panel's controls, timers and listeners; the
    // documents send the scope's replies to the listener.
    ID_SCOPE_ONLINE_ROLL_MODE = 6187,
    ID_SCOPE_ONLINE_STOP_ON_ERROR = 6188,
    ID_SCOPE_ONLINE_STOP_ON_VIRTUAL_OUTPUT = 6189,
    ID_SCOPE_ONLINE_AUTO_SCALE = 6190,
    ID_SCOPE_ONLINE_START = 6191,
    ID_SCOPE_ONLINE_ACQUISITION_TIMER = 6192,
    ID_SCOPE_LISTENER = 6193,
    ID_SCOPE_ONLINE_NOTIFICATION = 6194,
    ID_SCOPE_ONLINE_INTERNAL_START = 6195,
    ID_SCOPE_ONLINE_INTERNAL_CONFIGURE = 6196,
    ID_SCOPE_ONLINE_INTERNAL_PAUSE = 6197,
    ID_SCOPE_ONLINE_INTERNAL_GET_DATA = 6198,
    ID_SCOPE_ONLINE_INTERNAL_ACTIVITY = 6200,
    // The window under which the write dialog listens for the write replies.
    ID_WRITE_PARAMETERS_REPLY = 6190,
    // The window id of the self-commissioning pages' subscriptions.
    ID_SELF_COMMISSIONING_NOTIFICATION = 7233,
    // The manual-control warning's answer that confirms manual control.
    ID_MANUAL_CONTROL_CONFIRMED = 5106,
};
