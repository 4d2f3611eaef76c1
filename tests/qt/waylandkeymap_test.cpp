// The layout read from a Wayland compositor's keymap text: the symbols'
// name when the X tools compiled it, else the first group's name looked up
// in the XKB registry.
#include <gtest/gtest.h>

#include <string>

#include "platform/qt/waylandkeymap.h"

namespace {

// A few entries as rules/evdev.xml has them, a model first.
const char* const REGISTRY = R"(<xkbConfigRegistry version="1.1">
  <modelList>
    <model><configItem><name>pc105</name><description>Generic 105-key PC</description></configItem></model>
  </modelList>
  <layoutList>
    <layout>
      <configItem>
        <name>us</name>
        <shortDescription>en</shortDescription>
        <description>English (US)</description>
      </configItem>
      <variantList>
        <variant><configItem><name>intl</name><description>English (US, intl., with dead keys)</description></configItem></variant>
        <variant><configItem><name>dvorak</name><description>English (Dvorak)</description></configItem></variant>
      </variantList>
    </layout>
    <layout>
      <configItem>
        <name>fr</name>
        <!-- Keyboard indicator for French layouts -->
        <shortDescription>fr</shortDescription>
        <description>French</description>
      </configItem>
    </layout>
    <layout>
      <configItem><name>de</name><description>German</description></configItem>
      <variantList>
        <variant><configItem><name>nodeadkeys</name><description>German (no dead keys)</description></configItem></variant>
      </variantList>
    </layout>
  </layoutList>
  <optionList>
    <group allowMultipleSelection="true">
      <configItem><name>ctrl</name><description>Ctrl position</description></configItem>
      <option><configItem><name>ctrl:nocaps</name><description>Caps Lock as Ctrl</description></configItem></option>
    </group>
  </optionList>
</xkbConfigRegistry>
)";

// Builds the least keymap text the cases need. symbolsName goes in as given, so the caller
// supplies its quotes, while groupName is quoted here: keymap("\"(unnamed)\"", "French") holds
// both xkb_symbols "(unnamed)" and name[Group1]="French".
std::string keymap(const std::string& symbolsName, const std::string& groupName) {
    return "xkb_keymap {\nxkb_keycodes \"(unnamed)\" {\n\tminimum = 8;\n};\n\nxkb_symbols " + symbolsName +
           " {\n\tname[Group1]=\"" + groupName + "\";\n\n\tkey <ESC> {\t[ Escape ] };\n};\n\n};\n";
}

}  // namespace

// Each case feeds one keymap text and the same small registry to layoutOfKeymapText and compares
// the layout it gives, written as "fr" or, with a variant, "us(dvorak)".
TEST(WaylandKeymap, TheLayoutComesFromTheSymbolsNameOrTheGroupNameInTheRegistry) {
    struct Case {
        std::string keymap;
        const char* layout;
    };
    // The rows also fix which source wins. "pc+us(dvorak)+inet(evdev)" gives us(dvorak) though no
    // registry entry is called "whatever", and of "de+fr:2" the first layout, de, is taken. "pc"
    // alone names no layout, so the group name German decides. The descriptions of the model and
    // of the option stand in REGISTRY too, yet must give an empty layout, as only layouts and
    // their variants count.
    const Case cases[] = {
        // As libxkbcommon writes it, for every compositor.
        {keymap("\"(unnamed)\"", "French"), "fr"},
        {keymap("\"(unnamed)\"", "English (US)"), "us"},
        {keymap("\"(unnamed)\"", "English (Dvorak)"), "us(dvorak)"},
        {keymap("\"(unnamed)\"", "English (US, intl., with dead keys)"), "us(intl)"},
        {keymap("\"(unnamed)\"", "German (no dead keys)"), "de(nodeadkeys)"},
        // As the X tools write it.
        {keymap("\"pc+fr+inet(evdev)\"", "French"), "fr"},
        {keymap("\"pc+us(dvorak)+inet(evdev)\"", "whatever"), "us(dvorak)"},
        {keymap("\"pc+de+fr:2+inet(evdev)+ctrl(nocaps)\"", "German"), "de"},
        // Nothing that names a layout.
        {keymap("\"(unnamed)\"", "Klingon"), ""},
        {keymap("\"(unnamed)\"", "Generic 105-key PC"), ""},
        {keymap("\"(unnamed)\"", "Caps Lock as Ctrl"), ""},
        {keymap("\"(unnamed)\"", ""), ""},
        {keymap("\"pc\"", "German"), "de"},
        {"xkb_keymap {\n};\n", ""},
        {"", ""},
    };
    // The whole keymap text is printed on a failure, since the cases have no names of their own.
    for (const Case& c : cases) EXPECT_EQ(qtb::layoutOfKeymapText(c.keymap, REGISTRY), c.layout) << c.keymap;
    // The same keymap gives "fr" in the first case, so the empty result here comes from the empty
    // registry alone: an unnamed symbols section leaves only the lookup.
    EXPECT_EQ(qtb::layoutOfKeymapText(keymap("\"(unnamed)\"", "French"), ""), "") << "no registry";
}
