// Menus built from stored menu items; choosing an item reports it to the form.
#pragma once

#include "model/Records.h"

#include <vector>

class QMenu;
class QMenuBar;

namespace dovetrel {

class FormContext;

void fillMenu(QMenu* menu, const std::vector<TMenuItemData>& items, FormContext& form);
void fillMenuBar(QMenuBar* bar, const std::vector<TMenuItemData>& items, FormContext& form);

} // namespace dovetrel
