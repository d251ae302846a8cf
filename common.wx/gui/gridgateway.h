#pragma once

// The contract between a grid and its data for the popup cell editors: the
// settings of one cell as a property list, and the place an edited value is
// written to. The base gateway moves the texts of the grid's table; the
// parameter grid derives one that delivers a parameter's whole property
// list and writes to the parameter.

#include "core/propertymap.h"

class wxGrid;

namespace mvx {

class GridGateway {
public:
    GridGateway() = default;
    GridGateway(const GridGateway&) = default;
    GridGateway& operator=(const GridGateway&) = default;
    virtual ~GridGateway() = default;

    virtual GridGateway* Clone() const;
    // The cell's text as the string "value" when the table can give it.
    virtual bool GetCellProperties(int row, int col, wxGrid* grid, PropertyMap& properties,
                                   PropertyMap::SetMode mode) const;
    // The value's text into the cell when the table takes a string there.
    virtual bool SetCellValue(int row, int col, wxGrid* grid, const mv::Value& value) const;
};

// The type name under which the grid table is asked for texts.
wxString GridStringTypeName();

}  // namespace mvx
