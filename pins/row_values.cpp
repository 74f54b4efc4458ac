#include "pins/row_values.h"

void SplitAtByte(std::string_view, char, std::string_view*, int) {}
void SplitRowValues(std::string_view, int, RowValues&) {}
std::string_view StripLineEnd(std::string_view line) { return line; }
bool IsConnectorRow(const RowValues&, const ColumnMap&) { return false; }
