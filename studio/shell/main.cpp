// TesselStudio: for now one window with the code editor on a scratch script.

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "shell/code_document.h"
#include "shell/code_window.h"
#include "shell/script_colourer.h"
#include "toolkit/window.h"

#include <QApplication>

namespace {

// The top-level window; its client area is the editor, which gets every
// notification.
class studio_window : public window {
public:
    // The editor is built here, before the system window exists, because the notification handlers
    // below use editor_ without a null check. It has to be in place before create_top_level() can
    // lead to on_create() or size().
    studio_window()
    {
        auto doc = std::make_shared<code_document>(script_colourer(), printable_ascii);
        for (const char* line : {"# A scratch script: one fragment per line", "OP_1 OP_2 OP_ADD  # leaves 3",
                                 "OP_3 OP_EQUALVERIFY", ""})
            doc->add_line(line);
        editor_ = std::make_unique<code_window>(*this, doc, true, code_window::line_band::none);
    }

    bool on_create() override
    {
        // The editor takes over the whole client area first, then gets its scroll bar; later
        // changes of size arrive through size().
        editor_->set_rect(rectangle());
        editor_->create_scroll_bar();
        return true;
    }
    bool size(int width, int height) override
    {
        editor_->set_rect({0, 0, width, height});
        return true;
    }
    bool paint(device_context& dc) override { return editor_->paint(dc); }
    bool erase_background() override { return true; }  // the editor fills its whole area
    bool left_button_down(int x, int y) override { return editor_->left_button_down(x, y); }
    bool key_down(vkey key, key_modifiers modifiers) override { return editor_->key_down(key, modifiers); }
    bool character(char32_t code, key_modifiers modifiers) override { return editor_->character(code, modifiers); }
    bool set_focus(message_target* previous) override { return editor_->set_focus(previous); }
    bool kill_focus(message_target* next) override { return editor_->kill_focus(next); }
    bool vertical_scroll(scroll_request request, int position, scroll_bar* bar) override
    {
        return editor_->vertical_scroll(request, position, bar);
    }
    bool mouse_wheel(int delta, int x, int y) override { return editor_->mouse_wheel(delta, x, y); }

private:
    // The editor was constructed with a reference to this window. As a member it is destroyed
    // before the window base class, so that reference stays valid for the editor's whole life.
    std::unique_ptr<code_window> editor_;
};

}  // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before any widget. Declared first, it is also destroyed
    // last, after main_window.
    QApplication app(argc, argv);
    studio_window main_window;
    if (!main_window.create_top_level(load_string(resource::window_title), {900, 640}))
        return 1;
    // Runs the event loop until the application quits; its result becomes the exit code of the
    // process.
    return QApplication::exec();
}
