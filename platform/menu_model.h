// Inside the windowing layer: the menu bar as a model (menus.cpp), shared
// with the code that reads it back for tests and tools.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace zx {

struct MenuEntry {
    std::string text;
    std::function<void(bool)> command;
    bool enabled = true;
    bool checkable = false;
    bool checked_state = false;   // without a frame
    bool let_through = false;     // usable while a dialog holds the frame's input
    QPointer<QAction> action;
};

// One place on the bar: a drop-down menu, or a command of its own.
struct BarItem {
    bool is_menu = true;
    MenuEntry head;                  // the menu's title, or the command
    std::vector<MenuEntry> entries;  // a menu's entries
    QPointer<QMenu> menu;
};

// The bar from left to right; GUI thread only.
std::vector<BarItem>& menu_bar_items();

// Greys the entries (and the menus with no entry let through) while a
// dialog holds the frame's input, and ungreys them after; the bar itself is
// greyed when nothing on it is let through.
void show_menu_hold(bool held);

// The bar's entry whose mnemonic is `keys` (Alt and a letter): a command
// runs, a menu opens in the frame; false when nothing on the bar has that
// mnemonic or it is greyed.
bool trigger_bar_mnemonic(QKeyCombination keys);

}  // namespace zx
