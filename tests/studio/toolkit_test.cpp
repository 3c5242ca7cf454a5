/*
 * Checks the layer between the studio and Qt: dialogs, drawing resources, menus, accelerators,
 * message text and key input. Dialog logic runs without a screen, as scripted_dialogs takes a
 * queued script in place of a user and dialog_state holds the controls in memory. The menu tests
 * load the application's real menus and compare them with literal texts and positions, so a change
 * to those resources has to be made here too. The last two tests go through real Qt widgets and
 * events.
 */
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "test_resources.h"
#include "toolkit/dialog.h"
#include "toolkit/dialog_state.h"
#include "toolkit/user_dialogs.h"
#include "toolkit/qt_window.h"
#include "toolkit/scripted_dialogs.h"
#include "toolkit/text.h"
#include "toolkit/window.h"

#include <gtest/gtest.h>

#include <functional>

#include <cwctype>
#include <set>

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QImage>
#include <QKeyEvent>
#include <QString>

namespace {

// Shared by the dialog tests, which address its controls by id. The list box is the only control
// with style_sorted, which decides where added strings land.
const dialog_template sample{
    900,
    L"Sample",
    {100, 50},
    L"MS Shell Dlg",
    8,
    {
        {control_kind::edit, 10, L"start", {0, 0, 50, 12}},
        {control_kind::list_box, 11, L"", {0, 14, 50, 40}, style_sorted},
        {control_kind::push_button, 12, L"Go", {60, 0, 90, 12}},
        {control_kind::default_button, dialog_ok, L"OK", {60, 20, 90, 32}},
    },
};

// Notes each handler call in order. The overrides do not call the base class, so a result that
// run_modal returns cannot come from the base handlers.
class recording_dialog : public dialog {
public:
    recording_dialog() : dialog(sample) {}
    std::vector<std::string> calls;

protected:
    void dialog_initialisation() override { calls.push_back("init"); }
    // Tells apart a handler that runs before the dialog has ended from one that runs after; the
    // test expects plain "ok", so ended() must still be false here.
    void on_ok() override { calls.push_back(ended() ? "ok after end" : "ok"); }
    void on_cancel() override { calls.push_back("cancel"); }
    bool command(int id, int) override
    {
        calls.push_back("command " + std::to_string(id));
        return true;
    }
};

}  // namespace

TEST(dialog, buttons_reach_the_dialog_in_order)
{
    scripted_dialogs ui;
    recording_dialog d;
    // The script is queued first and runs inside run_modal. Button 12 goes to command() and leaves
    // the dialog open, whereas dialog_ok goes to on_ok() and ends it.
    ui.answer_dialog([](dialog& shown, dialog_items&) {
        shown.press(12);
        EXPECT_FALSE(shown.ended());
        shown.press(dialog_ok);
    });
    EXPECT_EQ(ui.run_modal(d, nullptr), dialog_ok);
    EXPECT_EQ(d.calls, (std::vector<std::string>{"init", "command 12", "ok"}));

    // The same dialog runs again and its calls pile up, which is why only the last one is
    // compared.
    ui.answer_dialog([](dialog& shown, dialog_items&) { shown.press(dialog_cancel); });
    EXPECT_EQ(ui.run_modal(d, nullptr), dialog_cancel);
    EXPECT_EQ(d.calls.back(), "cancel");

    ui.answer_dialog([](dialog&, dialog_items&) {});
    EXPECT_THROW(ui.run_modal(d, nullptr), std::logic_error) << "a script must end the dialog";
}

TEST(dialog, controls_in_memory)
{
    dialog_state items(sample);
    EXPECT_EQ(items.text(10), L"start");
    // add_string returns the place the text took. "b" gets 0 and "c" gets 1; "a" then goes in at 0
    // and moves both along, so "c" is found at 2.
    EXPECT_EQ(items.add_string(11, L"b"), 0);
    EXPECT_EQ(items.add_string(11, L"c"), 1);
    EXPECT_EQ(items.add_string(11, L"a"), 0) << "a sorted list keeps its order";
    EXPECT_EQ(items.item_text(11, 2), L"c");
    EXPECT_THROW(items.text(99), std::out_of_range);
    EXPECT_THROW(items.item_text(11, 3), std::out_of_range);
}

TEST(scripted_dialogs, answers_only_what_was_scripted)
{
    // One object under two names: answers are queued through `script` and questions are asked
    // through the interface that the studio's code sees.
    scripted_dialogs script;
    user_dialogs& ui = script;
    // A box with just an OK button needs no scripted answer. A box with a real choice throws until
    // one is queued, so a test cannot pass on an answer nobody chose.
    EXPECT_EQ(ui.message_box(nullptr, L"Done", L"Tessel", message_box_buttons::ok), message_box_answer::ok);
    EXPECT_THROW(ui.message_box(nullptr, L"Save?", L"Tessel", message_box_buttons::yes_no_cancel), std::logic_error);
    script.answer_message(message_box_answer::no);
    EXPECT_EQ(ui.message_box(nullptr, L"Save?", L"Tessel", message_box_buttons::yes_no_cancel), message_box_answer::no);
    EXPECT_THROW(ui.choose_file(nullptr, {}), std::logic_error);
    // The three are "Done" and both "Save?" boxes: a message is recorded even when its box throws
    // for want of an answer.
    EXPECT_EQ(script.messages().size(), 3u);
    EXPECT_TRUE(script.all_answers_used());
}

TEST(drawing_resources, named_tables)
{
    const drawing_resources at_96(96);
    EXPECT_EQ(at_96.brush_named("Background").fill, rgb(230, 230, 250));
    EXPECT_EQ(at_96.brush_named("White").fill, rgb(255, 255, 255));
    EXPECT_EQ(at_96.pen_named("Tab.X.MouseOver.Pen2").stroke, rgb(0, 0, 0));
    EXPECT_EQ(at_96.pen_named("DkGrey").width, 1);
    EXPECT_THROW(at_96.brush_named("Missing"), std::out_of_range);
    EXPECT_THROW(at_96.font_named("dflt"), std::out_of_range) << "names are case-sensitive";

    // Character heights: 8 pt and 9.5 pt at 96 and 144 dots per inch.
    EXPECT_EQ(at_96.font_named("Dflt").pixel_height(), 11);
    // A point is 1/72 inch, so 9.5 pt at 96 dots is 9.5 * 96 / 72 = 12.67, rounded to 13; 8 pt
    // gives 10.67, rounded to 11.
    EXPECT_EQ(at_96.font_named("Tab").pixel_height(), 13);
    const drawing_resources at_144(144);
    // At 144 dots a point is exactly two pixels, so 16 and 19 need no rounding.
    EXPECT_EQ(at_144.font_named("Dflt").pixel_height(), 16);
    EXPECT_EQ(at_144.font_named("Tab").pixel_height(), 19);
}

TEST(drawing_resources, fixed_pitch_columns_are_whole_pixels)
{
    const font& f = test_resources().font_named("Dflt");
    const int width = f.metrics().average_char_width;
    ASSERT_GT(width, 0);
    // The text has 26 characters. A fractional advance that rounds away in one character would add
    // up over 26, which is why a long text is measured as well as a single one.
    EXPECT_EQ(f.text_extent(std::string_view("OP_CHECKSIGVERIFY 0x00ff #")).width, 26 * width);
    EXPECT_EQ(f.text_extent(std::string_view("9")).width, width);
}

TEST(menu, commands_edited_where_they_are)
{
    using namespace resource::command;
    const std::shared_ptr<menu> bar = load_menu(resource::main_menu);
    ASSERT_EQ(bar->item_count(), 7);
    // A reference into the menu that `bar` owns, so `bar` has to outlive it. The title is given
    // without its mnemonic marker.
    menu& scripts = *bar->submenu_titled(L"Scripts");
    EXPECT_EQ(scripts.find(start_debugging)->text, L"&Start Debugging\tF5");
    EXPECT_TRUE(scripts.find(start_debugging)->flags & item_grayed);

    // What a debugging view does to its own submenu.
    EXPECT_TRUE(scripts.enable(start_debugging, true));
    EXPECT_TRUE(scripts.set_text(start_debugging, L"Contin&ue\tF5"));
    // The new entry takes the place of fast_execute and pushes it down by one, from 11 to 12.
    EXPECT_TRUE(scripts.insert_before(fast_execute, stop_debugging, L"Stop &Debugging\tF6"));
    EXPECT_EQ(scripts.item(11).id, stop_debugging);
    EXPECT_EQ(scripts.item(12).id, fast_execute);
    // The same command id stands in two submenus. An edit made through one submenu must not reach
    // the other, where the entry stays grayed.
    EXPECT_TRUE(bar->submenu_titled(L"Tessel")->find(start_debugging)->flags & item_grayed) << "the Tessel menu is untouched";
    // The first call takes the entry out; the second finds none and says so by returning false.
    EXPECT_TRUE(scripts.remove(stop_debugging));
    EXPECT_FALSE(scripts.remove(stop_debugging));
    EXPECT_EQ(bar->find(create_p2sh)->text, L"P2&SH") << "found in nested submenus";
    EXPECT_FALSE(bar->enable(999, true));
    EXPECT_EQ(load_menu(resource::main_menu)->submenu_titled(L"Scripts")->find(start_debugging)->text,
              L"&Start Debugging\tF5")
        << "each load is a fresh copy";
}

TEST(menu, accelerators)
{
    using namespace resource::command;
    const accelerator_table& keys = accelerator_resource(resource::accelerators);
    // A key press as the translator gets it: `typed` is the character it produced, 0 where the row
    // is about the key alone, and an empty `command` means that no accelerator may match.
    struct press {
        vkey key;
        key_modifiers modifiers;
        char32_t typed;
        std::optional<int> command;
    };
    // Modifiers must match exactly: F10 steps over, Shift+F10 opens the context menu and Ctrl+F10
    // does nothing. The two ways to `about` are matched by the typed character instead, with
    // vkey::none as the key, and a plain '/' without Alt must stay ordinary typing.
    for (const press& p : std::vector<press>{
             {vkey::f10, no_modifiers, 0, step_over},
             {vkey::f5, no_modifiers, 0, start_debugging},
             {vkey::f6, no_modifiers, 0, stop_debugging},
             {vkey::f10, control_held, 0, std::nullopt},
             {vkey::f11, shift_held, 0, step_back},
             {vkey::none, alt_held, U'/', about},
             {vkey::none, alt_held | shift_held, U'?', about},
             {vkey::none, no_modifiers, U'/', std::nullopt},
             {vkey::none, control_held, char_code::ctrl_x, std::nullopt},
             {letter_key('S'), control_held, 0, save_file},
             {letter_key('O'), control_held, 0, open_file},
             {letter_key('W'), control_held, 0, close_active_tab},
             {vkey::tab, control_held, 0, next_tab},
             {vkey::tab, control_held | shift_held, 0, previous_tab},
             {vkey::f10, shift_held, 0, view_context_menu},
             {vkey::menu, no_modifiers, 0, view_context_menu},
             {letter_key('F'), control_held, 0, find},
             {vkey::f3, no_modifiers, 0, find_next},
             {vkey::f3, shift_held, 0, find_previous},
             {letter_key('L'), control_held, 0, go_to_line},
         })
        EXPECT_EQ(translate_accelerator(keys, p.key, p.modifiers, p.typed), p.command)
            << static_cast<int>(p.key) << " " << static_cast<int>(p.typed);
}

TEST(resources, the_application_icon_is_embedded)
{
    // QImage is null when its file cannot be found or decoded, so this covers both the path and
    // the image data.
    const QImage icon(QString::fromStdString(icon_path(resource::application_icon)));
    EXPECT_FALSE(icon.isNull());
}

// Every entry of every menu can be chosen from the keyboard: it has a
// mnemonic, and no other entry of its menu shares the letter (Alt+E, G is
// Go to Line). The top-level titles name their submenus without it.
TEST(menu, every_entry_has_its_own_mnemonic)
{
    // A std::function, because the lambda calls itself for submenus and needs a name to capture. A
    // failed ASSERT inside leaves just the current call, so the remaining menus are still checked.
    std::function<void(const menu&, const std::string&)> check = [&check](const menu& m, const std::string& path) {
        // A new set for each menu: a submenu may use a letter of its parent again.
        std::set<wchar_t> letters;
        for (int i = 0; i < m.item_count(); ++i) {
            const menu_item& item = m.item(i);
            // The line that says the list of recent files is empty is no
            // command.
            if ((item.flags & item_separator) || item.id == resource::command::no_recent_files)
                continue;
            const std::string where = path + " > " + to_narrow(item.text);
            const auto marker = item.text.find(L'&');
            // A marker at the very end has no letter after it. This has to stop the call before
            // the character behind the marker is read below.
            ASSERT_TRUE(marker != std::wstring::npos && marker + 1 < item.text.size()) << where;
            // Letters are compared in lower case, since Alt+E and Alt+e are one key; insert
            // reports false for a letter already taken.
            EXPECT_TRUE(letters.insert(static_cast<wchar_t>(std::towlower(item.text[marker + 1]))).second)
                << where << " shares its letter";
            if (item.submenu)
                check(*item.submenu, where);
        }
    };
    check(*load_menu(resource::main_menu), "main menu");
    // The view menus' entries are those of their one submenu, which is
    // popped up without its title.
    for (const int id : {resource::transaction_menu, resource::tab_menu, resource::code_menu})
        check(*load_menu(id)->submenu(0), std::to_string(id));

    // Looking up each title without its marker must lead back to the submenu at the same index,
    // which also fails if two titles become equal.
    const auto bar = load_menu(resource::main_menu);
    for (int i = 0; i < bar->item_count(); ++i)
        EXPECT_EQ(bar->submenu_titled(without_mnemonic(bar->item(i).text)), bar->submenu(i));
    EXPECT_EQ(without_mnemonic(L"T&essel"), L"Tessel");
    // A doubled marker stands for one real '&'. literal_menu_text prepares plain text so that
    // removing mnemonics gives it back unchanged, even with an '&' at its end.
    EXPECT_EQ(without_mnemonic(L"Copy && Paste"), L"Copy & Paste");
    EXPECT_EQ(without_mnemonic(literal_menu_text(L"R&D & more&")), L"R&D & more&");
}

// A long word in a message (hex, a path) gets places to break, so that a
// message box wraps it rather than cutting it at its edge.
TEST(text, long_words_are_made_breakable)
{
    EXPECT_EQ(breakable(L"short words stay", 5), L"short words stay");
    // A zero-width space goes in after every third character of the seven-letter word; "hi" is
    // within the limit and stays whole.
    EXPECT_EQ(breakable(L"abcdefg hi", 3), L"abc\u200bdef\u200bg hi");
    // A line end starts the count again, so two words of exactly three letters need no break.
    EXPECT_EQ(breakable(L"abc\ndef", 3), L"abc\ndef");
}

TEST(window, keys_with_alt_or_ctrl_type_nothing)
{
    class recorder : public window {
    public:
        bool character(char32_t code, key_modifiers) override
        {
            typed += code;
            return true;
        }
        std::u32string typed;
    };
    // The window has to be created first, as the events below are sent to its Qt widget.
    recorder w;
    ASSERT_TRUE(w.create_top_level(L"keys", {200, 100}));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    } presses[] = {
        {Qt::Key_T, Qt::NoModifier, "t"},      {Qt::Key_T, Qt::AltModifier, "t"},
        {Qt::Key_S, Qt::AltModifier, "s"},     {Qt::Key_1, Qt::ControlModifier, "1"},
        {Qt::Key_C, Qt::ControlModifier, "c"}, {Qt::Key_Plus, Qt::NoModifier, "+"},
    };
    for (const auto& p : presses) {
        QKeyEvent e(QEvent::KeyPress, p.key, p.modifiers, p.text);
        QCoreApplication::sendEvent(w.system_window()->client, &e);
    }
    // Of the six presses, T and plus arrive as typed, and Ctrl+C arrives as its control code
    // although the event's text is "c". Alt+T, Alt+S and Ctrl+1 leave nothing.
    EXPECT_EQ(w.typed, std::u32string({U't', char_code::ctrl_c, U'+'}));
    w.destroy_window();
}

TEST(desktop_dialogs, the_windows_dialog_fits_its_button_texts)
{
    dialog d(dialog_resource(resource::windows_dialog));
    std::vector<std::pair<int, int>> widths;  // each button's width and the width its text needs
    // run_modal blocks until the dialog closes, so the measuring is queued beforehand and runs
    // from the dialog's own event loop, once it is the active modal widget. It also closes the
    // dialog, which lets run_modal return.
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown)
            return;
        for (const QPushButton* b : shown->findChildren<QPushButton*>())
            widths.emplace_back(b->width(), b->sizeHint().width());
        shown->close();
    });
    desktop_dialogs().run_modal(d, nullptr);
    // Without this count the loop below would pass on an empty list, when no dialog was measured.
    ASSERT_EQ(widths.size(), 4u);
    for (const auto& [width, needed] : widths)
        EXPECT_GE(width, needed);
}
