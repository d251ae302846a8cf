// Stub bodies; filled in step by step.
#include "paramedit/parametergrid.h"
#include "paramedit/changeparameterreceiptevent.h"

wxIMPLEMENT_DYNAMIC_CLASS(ParameterGrid, wxGrid);

wxBEGIN_EVENT_TABLE(ParameterGrid, wxGrid)
wxEND_EVENT_TABLE()

ParameterGrid::ParameterGrid() {}
ParameterGrid::ParameterGrid(wxWindow* parent, const wxString& name) : wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxSUNKEN_BORDER, name) {}
ParameterGrid::~ParameterGrid() {}
void ParameterGrid::SetupParValue(InverterDocument* document, int32_t filterGroup) {}
void ParameterGrid::SetupParSelect(InverterDocument* document, int32_t filterGroup) {}
void ParameterGrid::SetupParAdmin(InverterDocument* document, int32_t filterGroup) {}
void ParameterGrid::SetupMMIAdmin(InverterDocument* document, int32_t filterGroup) {}
void ParameterGrid::ShowParameterList(InverterDocument* document, const std::vector<uint32_t>& ids, bool withCompare) {}
void ParameterGrid::ShowValueDifferences(InverterDocument* document, const std::vector<uint32_t>& ids) {}
wxString ParameterGrid::GetLayoutName(Mode mode) { return wxString(); }
void ParameterGrid::SetFilterGroup(int32_t filterGroup) {}
void ParameterGrid::AddParameter(uint32_t id) {}
void ParameterGrid::FillRows() {}
void ParameterGrid::ClearRows() {}
void ParameterGrid::ResetLayout() {}
void ParameterGrid::SaveLayout() {}
void ParameterGrid::RestoreLayout() {}
bool ParameterGrid::CanSort() const { return false; }
void ParameterGrid::BindFrameCommands() {}
void ParameterGrid::UnbindFrameCommands() {}
void ParameterGrid::AddIndexColumn() {}
void ParameterGrid::AddNumberColumn() {}
void ParameterGrid::AddGroupChoiceColumn(bool editable) {}
void ParameterGrid::AddGroupColumn(bool editable) {}
void ParameterGrid::AddGroupIndexColumn(bool editable) {}
void ParameterGrid::AddReadLevelColumn(bool editable) {}
void ParameterGrid::AddWriteLevelColumn(bool editable) {}
void ParameterGrid::AddControllerColumn(bool editable) {}
void ParameterGrid::AddAcceptanceColumn(bool editable) {}
void ParameterGrid::AddNameColumn() {}
void ParameterGrid::AddGermanNameColumn(bool editable) {}
void ParameterGrid::AddEnglishNameColumn(bool editable) {}
void ParameterGrid::AddUnitColumn(bool editable) {}
void ParameterGrid::AddMinValueColumn(bool editable) {}
void ParameterGrid::AddMaxValueColumn(bool editable) {}
void ParameterGrid::AddValue2Column(bool editable) {}
void ParameterGrid::AddCompare2Column() {}
void ParameterGrid::AddValueColumn(bool editable) {}
void ParameterGrid::AddCompare1Column() {}
void ParameterGrid::AddScalingFactorColumn() {}
void ParameterGrid::AddMMIMinColumn(bool editable) {}
void ParameterGrid::AddMMIMaxColumn(bool editable) {}
void ParameterGrid::AddMMIDefaultColumn(bool editable) {}
void ParameterGrid::AddMMIValueColumn(bool editable) {}
void ParameterGrid::SetColumnAttributes(int column, wxGridCellEditor* editor, bool readOnly, int horizontalAlignment) {}
bool ParameterGrid::IsValidCell(int row, int col) const { return false; }
bool ParameterGrid::IsColumn(int col, const wxString& key) const { return false; }
bool ParameterGrid::IsValueColumn(int col) const { return false; }
bool ParameterGrid::IsCompareColumn(int col) const { return false; }
bool ParameterGrid::IsValueOrCompareColumn(int col) const { return false; }
bool ParameterGrid::ColumnHasUnit(const ColumnInfo& info) { return false; }
bool ParameterGrid::CellHasUnit(int row, int col) const { return false; }
bool ParameterGrid::IsEditableValueCell(int row, int col) const { return false; }
bool ParameterGrid::CanDragValue(int row, int col) const { return false; }
int ParameterGrid::FindColumn(const wxString& key) const { return -1; }
int ParameterGrid::FindRow(uint32_t id) const { return -1; }
bool ParameterGrid::GetCellProperties(int row, int col, PropertyMap& props) const { return false; }
bool ParameterGrid::CommitCellValue(int row, int col, const mv::Value& value) { return false; }
wxString ParameterGrid::SetParameterValueChecked(uint32_t id, const wxString& key, double value) { return wxString(); }
bool ParameterGrid::IsValueAllowed(double value, uint32_t id) const { return false; }
int ParameterGrid::RefreshRow(uint32_t id) { return -1; }
void ParameterGrid::UpdateCellStyle(int row, int col) {}
void ParameterGrid::UpdateGroupTables() {}
wxString ParameterGrid::BuildGroupTable(int controller) const { return wxString(); }
void ParameterGrid::SetDocument(InverterDocument* document) {}
void ParameterGrid::OnKeyDown(wxKeyEvent& event) {}
void ParameterGrid::OnParameterChanged(wxCommandEvent& event) {}
void ParameterGrid::OnReplyResult(wxCommandEvent& event) {}
void ParameterGrid::OnChangeReceipt(ChangeParameterReceiptEvent& event) {}
void ParameterGrid::OnEditorShown(wxGridEvent& event) {}
void ParameterGrid::OnEditorHidden(wxGridEvent& event) {}
void ParameterGrid::Construct() {}
void ParameterGrid::BeginMode(InverterDocument* document, int32_t filterGroup, Mode mode, bool cellDrag) {}
void ParameterGrid::FetchRowIds() {}
void ParameterGrid::AddColumn(const wxString& titleKey, const wxString& key, int alignment, bool editable,
                   const PropertyMap& properties, wxGridCellEditor* editor, bool wide) {}
void ParameterGrid::ApplyCellRules(int row, uint32_t id) {}
void ParameterGrid::ShowParameterError(int32_t code, uint32_t id) {}
wxString FormatCellText(const PropertyMap&, bool) { return wxString(); }
mvx::GridGateway* ParameterGridGateway::Clone() const { return new ParameterGridGateway(*this); }
bool ParameterGridGateway::GetCellProperties(int, int, wxGrid*, PropertyMap&, PropertyMap::SetMode) const { return false; }
bool ParameterGridGateway::SetCellValue(int, int, wxGrid*, const mv::Value&) const { return false; }
ParameterGridGateway* ParameterGridGateway::Get() { static ParameterGridGateway gateway; return &gateway; }
