#include "settings/natural_compare.h"

int CompareNetText(std::string_view a, std::string_view b) { return a.compare(b); }
int ComparePageText(std::string_view a, std::string_view b) { return CompareNetText(a, b); }
