// Alt+letter for every menu and menu item: a letter of the item's own caption, underlined, or for
// a caption without a free Latin letter (the Chinese menus) one of its command's name added in
// brackets, "文  件(&F)". The captions keep their words.
#pragma once

class QMenuBar;

// Gives the menus of `bar` and the items in them mnemonics, each unique within its menu (the
// menus within the bar). Items with a mnemonic of their own (the numbered recent files) keep it.
void GiveMnemonics(QMenuBar* bar);
