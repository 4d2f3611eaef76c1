// The shared menu model: how the flat template becomes a tree (END markers,
// items carrying the end mark, separators, an END left at the bar's level),
// the look-up by command, and the hook a backend hears changes by.
#include <string>

#include "platform/menumodel.h"
#include "platform_fixture.h"

namespace {

// "-" a separator, "Text{...}" a pop-up, "Text#id" a command; "*" checked, "~" greyed.
std::string shapeOf(const Menu* menu) {
    // Calls itself for every pop-up, so the nesting of braces mirrors the tree. A pop-up's own id
    // is not shown, which means a wrong one would go unnoticed here.
    std::string shape;
    for (const MenuItem& item : menu->items) {
        if (!shape.empty()) shape += ",";
        // Tested first, because a separator is written without text, state or id; whatever else it
        // carries stays out of the shape.
        if (item.flags & MF_SEPARATOR) {
            shape += "-";
            continue;
        }
        shape += item.text;
        if (item.flags & MF_CHECKED) shape += "*";
        if (item.flags & MF_GRAYED) shape += "~";
        if (item.popup) {
            shape += '{';
            shape += shapeOf(item.popup.get());
            shape += '}';
        } else {
            shape += '#';
            shape += std::to_string(item.id);
        }
    }
    return shape;
}

struct ParseCase {
    const char* name;
    std::vector<MenuItemTemplate> items;
    const char* shape;
};

// In the first case the first END closes M, so G lands beside M inside F; the second END closes F,
// and H starts at the bar. In the second case B is added before its end mark closes O, so no
// separate END is needed. An entry without text becomes a separator even with an id and a check
// mark, as the 7 shows.
const ParseCase PARSE_CASES[] = {
    {"NestedPopUpsAndStates",
     {{"F", 0, MF_POPUP}, {"O", 1, 0}, {nullptr, 0, MF_SEPARATOR}, {"M", 0, MF_POPUP}, {"D", 2, MF_CHECKED},
      {nullptr, 0, MF_END}, {"G", 3, MF_GRAYED}, {nullptr, 0, MF_END}, {"H", 0, MF_POPUP}, {"A", 4, 0},
      {nullptr, 0, MF_END}},
     "F{O#1,-,M{D*#2},G~#3},H{A#4}"},
    {"AnItemCarryingTheEndMarkClosesItsPopUp",
     {{"O", 0, MF_POPUP}, {"B", 5, MF_CHECKED | MF_END}, {"H", 0, MF_POPUP}, {"A", 6, 0}, {nullptr, 0, MF_END}},
     "O{B*#5},H{A#6}"},
    {"ASeparatorCarryingTheEndMarkStaysAndCloses",
     {{"F", 0, MF_POPUP}, {"O", 1, 0}, {nullptr, 0, MF_SEPARATOR | MF_END}, {"H", 0, MF_POPUP}, {nullptr, 0, MF_END}},
     "F{O#1,-},H{}"},
    {"AnEntryWithoutTextIsASeparator", {{"F", 0, MF_POPUP}, {nullptr, 7, MF_CHECKED}, {nullptr, 0, MF_END}}, "F{-}"},
    {"AnEndLeftAtTheBarLevelClosesNothing",
     {{"F", 0, MF_POPUP}, {nullptr, 0, MF_END}, {nullptr, 0, MF_END}, {"G", 0, MF_POPUP}, {"S", 8, 0}},
     "F{},G{S#8}"},
    {"APopUpWithoutItsEndRunsToTheEnd", {{"F", 0, MF_POPUP}, {"O", 1, 0}, {"P", 0, MF_POPUP}, {"Q", 2, 0}},
     "F{O#1,P{Q#2}}"},
};

class MenuParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MenuParse, BuildsTheTree) {
    const ParseCase& c = GetParam();
    // The template only points into the case's own list, which lives as long as the table.
    MenuTemplate source = {"M", c.items.data(), static_cast<int>(c.items.size())};
    // buildMenu hands over ownership of the tree, so the pointer goes straight into a unique_ptr.
    std::unique_ptr<Menu> menu(buildMenu(&source));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(shapeOf(menu.get()), c.shape);
}

INSTANTIATE_TEST_SUITE_P(Templates, MenuParse, ::testing::ValuesIn(PARSE_CASES),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

const MenuItemTemplate ITEMS[] = {
    {"&File", 0, MF_POPUP}, {"&Open", 1, 0}, {nullptr, 0, MF_SEPARATOR}, {"&Deep", 0, MF_POPUP},
    {"&Mark", 2, MF_CHECKED}, {nullptr, 0, MF_END}, {nullptr, 0, MF_END},
};
// Both templates share one item array, but "Other" counts only its first entry. Standing first, it
// makes the look-up pass over a template that does not match.
const MenuTemplate TEMPLATES[] = {{"Other", ITEMS, 1}, {"KLAVIO", ITEMS, sizeof ITEMS / sizeof ITEMS[0]}};
const ResourceSet RESOURCES = {TEMPLATES, 2, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

// Globals, because hear is a plain function and has no other place to keep what it was told.
MenuItem* heard = nullptr;
int heardCount = 0;
void hear(MenuItem* item) {
    heard = item;
    ++heardCount;
}

TEST(MenuModel, FindsTemplatesAndItemsAndTellsTheBackendOfChanges) {
    Instance* instance = &RESOURCES;
    EXPECT_EQ(findMenuTemplate(instance, "klavio"), &TEMPLATES[1]);
    EXPECT_EQ(findMenuTemplate(instance, "missing"), nullptr);
    // A missing template passes through as null, so the two calls can be chained without a check
    // between them.
    EXPECT_EQ(buildMenu(findMenuTemplate(instance, "missing")), nullptr);

    std::unique_ptr<Menu> menu(buildMenu(findMenuTemplate(instance, "KLAVIO")));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(findMenuItem(menu.get(), 0), nullptr) << "pop-ups and separators are no commands";
    MenuItem* mark = findMenuItem(menu.get(), 2);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text, "&Mark");

    menu->changed = hear;
    heardCount = 0;
    // The result is the state before the change: the template has this item checked, so unchecking
    // it returns MF_CHECKED.
    EXPECT_EQ(checkMenuItem(menu.get(), 2, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(heard, mark) << "an item in a nested pop-up reports through the bar's hook";
    EXPECT_EQ(greyMenuItem(menu.get(), 1, true), MF_ENABLED);
    // Greying an item that is already grey still reports to the hook, which makes the count below
    // 3: one check and two greyings.
    EXPECT_EQ(greyMenuItem(menu.get(), 1, true), MF_GRAYED);
    EXPECT_EQ(getMenuState(menu.get(), 1, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(greyMenuItem(menu.get(), 99, false), MENU_ITEM_MISSING);
    EXPECT_EQ(checkMenuItem(menu.get(), 99, MF_CHECKED), MENU_ITEM_MISSING);
    EXPECT_EQ(getMenuState(menu.get(), 99, MF_BYCOMMAND), MENU_ITEM_MISSING);
    EXPECT_EQ(heardCount, 3) << "a missing item changes nothing";

    // Filled beforehand so that the missing item can be seen to empty the buffer.
    char text[4] = "xyz";
    EXPECT_EQ(getMenuString(menu.get(), 99, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_STREQ(text, "");
    // Four bytes hold three characters and the closing zero, so "&Open" is cut to "&Op" and the
    // result counts only the characters copied.
    EXPECT_EQ(getMenuString(menu.get(), 1, text, sizeof text, MF_BYCOMMAND), 3);
    EXPECT_STREQ(text, "&Op");
}

}  // namespace
