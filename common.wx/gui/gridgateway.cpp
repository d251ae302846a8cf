/*
 * Moves cell texts between a grid's table and the popup editors' property lists. Reading and
 * writing both ask the table first whether it handles the cell as a string; a null grid, a missing
 * table or a refusal gives false and changes nothing.
 */
#include "gui/gridgateway.h"

#include <wx/grid.h>

namespace mvx {

wxString GridStringTypeName() { return mv::Value::GetTypeName(mv::TypeString); }

GridGateway* GridGateway::Clone() const { return new GridGateway; }

bool GridGateway::GetCellProperties(int row, int col, wxGrid* grid, PropertyMap& properties,
                                    PropertyMap::SetMode mode) const {
    wxGridTableBase* table = grid ? grid->GetTable() : nullptr;
    if (!table || !table->CanGetValueAs(row, col, GridStringTypeName()))
        return false;
    return properties.Set("value", mv::Value(table->GetValue(row, col)), mode);
}

bool GridGateway::SetCellValue(int row, int col, wxGrid* grid, const mv::Value& value) const {
    wxGridTableBase* table = grid ? grid->GetTable() : nullptr;
    if (!table || !table->CanSetValueAs(row, col, GridStringTypeName()))
        return false;
    // The table receives text whatever type the value has.
    table->SetValue(row, col, value.ToString());
    return true;
}

}  // namespace mvx
