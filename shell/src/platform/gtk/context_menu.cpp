/*
 * Trims each context menu the view is about to show down to its editing and spelling stock
 * actions. Each run of separators between kept items is collapsed into one new separator, and no
 * separator is left at either end. Returning TRUE when nothing is left stops WebKit from showing
 * an empty menu.
 */
#include "platform/gtk/context_menu.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace dorvel::platform::gtk {

namespace {

constexpr std::array kEditing = {
    WEBKIT_CONTEXT_MENU_ACTION_CUT,           WEBKIT_CONTEXT_MENU_ACTION_COPY,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE,         WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
    WEBKIT_CONTEXT_MENU_ACTION_DELETE,        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
    WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND,
    WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING, WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
    WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR,
};

bool editing(WebKitContextMenuItem* item) {
  return std::find(kEditing.begin(), kEditing.end(), webkit_context_menu_item_get_stock_action(item)) !=
         kEditing.end();
}

// The kept items in their order, one separator where the menu had any between two of them.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  // Each kept item gets a reference of its own, since remove_all drops the menu's references.
  std::vector<WebKitContextMenuItem*> kept;
  bool separated = false;
  for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
    if (webkit_context_menu_item_is_separator(item)) {
      // A separator counts only after something has been kept, so leading ones vanish; trailing
      // ones vanish because one is added only before a kept item.
      separated = !kept.empty();
    } else if (editing(item)) {
      if (separated) kept.push_back(WEBKIT_CONTEXT_MENU_ITEM(g_object_ref_sink(webkit_context_menu_item_new_separator())));
      kept.push_back(WEBKIT_CONTEXT_MENU_ITEM(g_object_ref(item)));
      separated = false;
    }
  }
  webkit_context_menu_remove_all(menu);
  for (auto* item : kept) {
    webkit_context_menu_append(menu, item);
    // The menu holds its own reference once the item is appended, so the one taken above is
    // dropped.
    g_object_unref(item);
  }
  // TRUE tells WebKit the signal is handled, so a menu of only link or history items shows
  // nothing.
  return kept.empty();
}

}  // namespace

void keep_only_editing_menu_items(WebKitWebView* view) {
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

}  // namespace dorvel::platform::gtk
