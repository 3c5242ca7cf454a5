// The real dialogs: message boxes, file and folder pickers, and modal
// dialogs built from their templates with Qt widgets.

#include "toolkit/dialog.h"
#include "toolkit/qt_menu.h"
#include "toolkit/qt_window.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <map>
#include <stdexcept>

namespace {

QString qt_text(const std::wstring& s)
{
    return QString::fromStdWString(s);
}

// The dialog's widgets by control identifier.
class widget_items : public dialog_items {
public:
    // The map only borrows the widgets; their Qt parent, the dialog window, owns and deletes them.
    void add(int id, QWidget* w) { widgets_[id] = w; }

    // The casts are tried in turn. QAbstractButton covers push buttons and check boxes alike, and
    // a combo box answers its current entry. A list box matches none of them and gives an empty
    // text.
    std::wstring text(int id) const override
    {
        QWidget* w = at(id);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->text().toStdWString();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text().toStdWString();
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->currentText().toStdWString();
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text().toStdWString();
        return {};
    }
    // Edits, buttons and labels take the text; a combo box or list box is left as it is, since its
    // entries come through add_string.
    void set_text(int id, const std::wstring& text) override
    {
        QWidget* w = at(id);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(qt_text(text));
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(qt_text(text));
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(qt_text(text));
    }
    bool enabled(int id) const override { return at(id)->isEnabled(); }
    void enable(int id, bool on) override { at(id)->setEnabled(on); }
    // A control that is not a check box counts as unchecked, while an unknown identifier throws in
    // at().
    bool checked(int id) const override
    {
        auto* box = qobject_cast<QCheckBox*>(at(id));
        return box && box->isChecked();
    }
    void set_checked(int id, bool on) override
    {
        if (auto* box = qobject_cast<QCheckBox*>(at(id)))
            box->setChecked(on);
    }
    void set_masked(int id, bool masked) override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(at(id)))
            edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    }
    bool masked(int id) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(at(id));
        return edit && edit->echoMode() == QLineEdit::Password;
    }
    // Answers the index at which the entry ended up, which callers need for set_item_data. In a
    // sorted control that need not be the last one.
    int add_string(int id, const std::wstring& text) override
    {
        QWidget* w = at(id);
        const QString entry = qt_text(text);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            int where = combo->count();
            // Walks past the entries not greater than the new one: adding "b" to "a", "c" stops at
            // 1 and inserts between them. Equal texts go after those already there.
            if (w->property("sorted").toBool())
                for (where = 0; where < combo->count() && combo->itemText(where) <= entry; ++where) {}
            combo->insertItem(where, entry);
            // Qt makes the first entry of an empty combo box current. This undoes it, so
            // selection() answers -1 until something is chosen.
            if (combo->count() == 1)
                combo->setCurrentIndex(-1);  // adding selects nothing
            return where;
        }
        auto* list = list_at(id);
        list->addItem(entry);
        // A sorting list places the entry itself, so its row is looked up afterwards. Among equal
        // texts the last match is taken, which in an unsorted list is the one just added.
        return list->row(list->findItems(entry, Qt::MatchExactly).back());
    }
    int item_count(int id) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(at(id)))
            return combo->count();
        return list_at(id)->count();
    }
    std::wstring item_text(int id, int index) const override
    {
        check_index(id, index);
        if (auto* combo = qobject_cast<QComboBox*>(at(id)))
            return combo->itemText(index).toStdWString();
        return list_at(id)->item(index)->text().toStdWString();
    }
    // Both kinds of control keep the number under Qt::UserRole, the default role of a combo box's
    // item data. It is widened to a 64-bit integer for QVariant and narrowed again in item_data,
    // which gives 0 for an entry that never had data set.
    void set_item_data(int id, int index, std::intptr_t data) override
    {
        check_index(id, index);
        if (auto* combo = qobject_cast<QComboBox*>(at(id)))
            combo->setItemData(index, QVariant::fromValue<qlonglong>(data));
        else
            list_at(id)->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
    }
    std::intptr_t item_data(int id, int index) const override
    {
        check_index(id, index);
        if (auto* combo = qobject_cast<QComboBox*>(at(id)))
            return static_cast<std::intptr_t>(combo->itemData(index).toLongLong());
        return static_cast<std::intptr_t>(list_at(id)->item(index)->data(Qt::UserRole).toLongLong());
    }
    // Both kinds of control answer -1 when nothing is selected.
    int selection(int id) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(at(id)))
            return combo->currentIndex();
        return list_at(id)->currentRow();
    }
    // An index of -1 clears the selection. In a combo box a change made here reaches the dialog as
    // selection_changed, just like one made by the user.
    void select(int id, int index) override
    {
        if (auto* combo = qobject_cast<QComboBox*>(at(id)))
            combo->setCurrentIndex(index);
        else
            list_at(id)->setCurrentRow(index);
    }
    // Answers 0 when no registered control has the focus, so a focused widget without an
    // identifier gives 0 too.
    int focus() const override
    {
        for (const auto& [id, w] : widgets_)
            if (w->hasFocus())
                return id;
        return 0;
    }
    void set_focus(int id) override { at(id)->setFocus(Qt::OtherFocusReason); }

private:
    // The single lookup behind the other methods: an identifier missing from the template throws
    // here, so callers never get a null widget.
    QWidget* at(int id) const
    {
        const auto it = widgets_.find(id);
        if (it == widgets_.end())
            throw std::out_of_range("no dialog control " + std::to_string(id));
        return it->second;
    }
    QListWidget* list_at(int id) const
    {
        auto* list = qobject_cast<QListWidget*>(at(id));
        if (!list)
            throw std::out_of_range("dialog control " + std::to_string(id) + " holds no list");
        return list;
    }
    // Guards the list calls that follow, since QListWidget::item gives null for a row out of
    // range. For a control without entries, item_count throws first.
    void check_index(int id, int index) const
    {
        if (index < 0 || index >= item_count(id))
            throw std::out_of_range("no entry " + std::to_string(index) + " in dialog control " + std::to_string(id));
    }

    std::map<int, QWidget*> widgets_;
};

// Cancelling by Escape or the close box is the Cancel button.
class template_dialog : public QDialog {
public:
    template_dialog(dialog& owner_object, QWidget* parent) : QDialog(parent), object_(owner_object) {}

    // The one way from the widgets to the dialog object. The object handles the event first and
    // may end itself; only then is the Qt window closed with its result, which exec() returns in
    // run_modal. While the object has not ended, the window stays open.
    bool pressed(int id, int code = 0)
    {
        const bool handled = object_.press(id, code);
        if (object_.ended())
            done(object_.result());
        return handled;
    }
    // Replaces QDialog's own closing, so the dialog object sees Cancel as a button press and
    // decides whether to end.
    void reject() override { pressed(dialog_cancel); }

private:
    dialog& object_;
};

// Reports Tab in a list box to the dialog, which may move the focus itself.
class list_tab_reporter : public QObject {
public:
    // The parent passed in is the watched list, so the filter is deleted together with it.
    list_tab_reporter(template_dialog& host, int id, QObject* parent) : QObject(parent), host_(host), id_(id) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Only a plain Tab is reported; Qt sends Shift+Tab as another key, Key_Backtab. When
            // the dialog handles it, the true result stops Qt from moving the focus a second time;
            // otherwise Qt moves it as usual.
            if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier)
                return host_.pressed(id_, list_tab_pressed);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    template_dialog& host_;
    int id_;
};

QFont dialog_font(const dialog_template& t)
{
    const QString face = qt_text(t.font_face);
    // An unknown family would make Qt pick a substitute of its own, so the desktop's general font
    // is used instead. The template's point size applies either way.
    QFont f = QFontDatabase::families().contains(face) ? QFont(face) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPointSize(t.font_points);
    return f;
}

// Makes the widget for one template entry, as a child of the dialog window, which owns it, and
// connects its signals to pressed(). Position and size are left to the caller. Each kind must set
// w, as it is used after the switch.
QWidget* make_control(const control_template& c, template_dialog& host)
{
    const QString text = qt_text(c.text);
    QWidget* w = nullptr;
    switch (c.kind) {
    case control_kind::label:
        w = new QLabel(text, &host);
        break;
    case control_kind::edit: {
        auto* edit = new QLineEdit(text, &host);
        // The star also accepts nothing, so the field can be emptied: "120" and "" pass, "-1" and
        // "1.5" do not. The edit owns the validator.
        if (c.style & style_digits)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        if (c.style & style_secret) {
            // Masked, Qt neither copies nor drags the text out; no
            // completer or undo stack outlives the dialog.
            edit->setEchoMode(QLineEdit::Password);
            edit->setContextMenuPolicy(Qt::NoContextMenu);
        }
        edit->setReadOnly(c.style & style_read_only);
        w = edit;
        break;
    }
    case control_kind::push_button:
    case control_kind::default_button: {
        auto* button = new QPushButton(text, &host);
        button->setDefault(c.kind == control_kind::default_button);
        // Inside a QDialog, push buttons are auto-default unless told otherwise, and one with the
        // focus would then take Enter. Turning it off for plain buttons leaves Enter to the
        // default button.
        button->setAutoDefault(c.kind == control_kind::default_button);
        // The identifier is captured by value, so the handler does not depend on the template
        // entry. Naming the host as context ends the connection when the host goes.
        QObject::connect(button, &QPushButton::clicked, &host, [&host, id = c.id] { host.pressed(id); });
        w = button;
        break;
    }
    case control_kind::check_box: {
        auto* box = new QCheckBox(text, &host);
        // toggled also fires when set_checked changes the state, so the dialog hears of changes
        // made by code as well as by clicks.
        QObject::connect(box, &QCheckBox::toggled, &host, [&host, id = c.id] { host.pressed(id, check_toggled); });
        w = box;
        break;
    }
    case control_kind::dropdown_list: {
        auto* combo = new QComboBox(&host);
        // QComboBox has no sorting switch, so the style is kept as a property, which add_string
        // reads to find the place of each entry.
        combo->setProperty("sorted", bool(c.style & style_sorted));
        QObject::connect(combo, &QComboBox::currentIndexChanged, &host,
                         [&host, id = c.id] { host.pressed(id, selection_changed); });
        w = combo;
        break;
    }
    case control_kind::list_box: {
        auto* list = new QListWidget(&host);
        list->setSortingEnabled(c.style & style_sorted);
        // A list box reports Tab and nothing else: a change of its selection is not sent, so a
        // dialog reads the selection when it needs it.
        list->installEventFilter(new list_tab_reporter(host, c.id, list));
        w = list;
        break;
    }
    }
    w->setEnabled(!(c.style & style_disabled));
    return w;
}

bool is_button(const control_template& c)
{
    return c.kind == control_kind::push_button || c.kind == control_kind::default_button;
}

// A push button other than OK and Cancel, such as a file picker's, which
// stands at the right of the field before it.
bool is_row_button(const control_template& c)
{
    return c.kind == control_kind::push_button && c.id != dialog_ok && c.id != dialog_cancel;
}

// The control of `c`, made and registered under its identifier (a static
// label has none).
QWidget* added_control(const control_template& c, template_dialog& host, widget_items& items)
{
    QWidget* w = make_control(c, host);
    // Static labels share one identifier, so registering them would make each replace the one
    // before.
    if (c.id != static_control_id)
        items.add(c.id, w);
    return w;
}

// The controls of a form dialog in Qt layouts, so the dialog fits its font
// and its texts.
template <class to_pixels_fn>
void lay_out_form(const dialog_template& t, template_dialog& host, widget_items& items, const to_pixels_fn& to_pixels)
{
    // Places the controls in one pass, in template order. A static label waits in row_label for
    // the field after it, and field_row stays open for buttons that belong to that field. For
    // example, label, edit, plain button, OK gives one row with the label, the edit and the
    // button, and puts OK at the bottom.
    auto* outer = new QVBoxLayout(&host);
    auto* form = new QFormLayout;
    auto* buttons = new QHBoxLayout;
    // The stretch comes first and so pushes the buttons to the right.
    buttons->addStretch();
    outer->addLayout(form);
    outer->addStretch();
    outer->addLayout(buttons);
    // The window follows the size its layout asks for, also when a text changes while it is open,
    // and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    QWidget* row_label = nullptr;
    QHBoxLayout* field_row = nullptr;  // the row of the field just placed
    for (const control_template& c : t.controls) {
        QWidget* w = added_control(c, host, items);
        // Only the width is taken from the template; the height follows from the font.
        if (!c.area.empty())
            w->setMinimumWidth(to_pixels(c.area).width());
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setWordWrap(c.id != static_control_id);
        const bool field = c.id != static_control_id && !is_button(c);
        // Label and field become one row. The field sits in a layout of its own, so that a button
        // can still join it on a later turn of the loop.
        if (row_label && field) {
            field_row = new QHBoxLayout;
            field_row->addWidget(w);
            form->addRow(row_label, field_row);
            row_label = nullptr;
            continue;
        }
        if (field_row && is_row_button(c)) {
            field_row->addWidget(w);
            continue;
        }
        // Any other control ends the open row, so a plain button after it goes to the bottom row
        // and not beside an earlier field.
        field_row = nullptr;
        // A label followed by something other than a field gets a row of its own, before the
        // current control is placed, which keeps the template's order. Of two static labels in a
        // row, the first is placed here and the second starts waiting.
        if (row_label)
            form->addRow(row_label);
        row_label = nullptr;
        if (is_button(c))
            buttons->addWidget(w);
        else if (c.kind == control_kind::label && c.id == static_control_id)
            row_label = w;
        else
            form->addRow(w);
    }
    // A label at the very end has no later control to place it.
    if (row_label)
        form->addRow(row_label);
}

// A list with a column of buttons beside it, in Qt layouts, so that no
// button text is cut whatever the font.
template <class to_pixels_fn>
void lay_out_list_and_buttons(const dialog_template& t, template_dialog& host, widget_items& items,
                              const to_pixels_fn& to_pixels)
{
    // The list side takes the spare width through its stretch factor of 1, while the buttons keep
    // theirs. OK is held back until after the stretch, so it stands at the bottom of the column
    // wherever the template lists it.
    auto* outer = new QHBoxLayout(&host);
    auto* buttons = new QVBoxLayout;
    QWidget* ok = nullptr;
    for (const control_template& c : t.controls) {
        QWidget* w = added_control(c, host, items);
        if (!c.area.empty())
            w->setMinimumSize(to_pixels(c.area).size());
        if (c.id == dialog_ok)
            ok = w;
        else if (is_button(c))
            buttons->addWidget(w);
        else
            outer->addWidget(w, 1);
    }
    buttons->addStretch();
    if (ok)
        buttons->addWidget(ok);
    outer->addLayout(buttons);
}

QMessageBox::Icon qt_icon(message_box_icon icon)
{
    switch (icon) {
    case message_box_icon::information: return QMessageBox::Information;
    case message_box_icon::warning: return QMessageBox::Warning;
    case message_box_icon::error: return QMessageBox::Critical;
    case message_box_icon::question: return QMessageBox::Question;
    case message_box_icon::none: break;
    }
    return QMessageBox::NoIcon;
}

class qt_dialogs : public user_dialogs {
public:
    message_box_answer message_box(window* owner, const std::wstring& text, const std::wstring& caption,
                                   message_box_buttons buttons, message_box_icon icon) override
    {
        QMessageBox::StandardButtons choices = QMessageBox::Ok;
        switch (buttons) {
        case message_box_buttons::ok: choices = QMessageBox::Ok; break;
        case message_box_buttons::ok_cancel: choices = QMessageBox::Ok | QMessageBox::Cancel; break;
        case message_box_buttons::yes_no:
        case message_box_buttons::yes_no_default_no: choices = QMessageBox::Yes | QMessageBox::No; break;
        case message_box_buttons::yes_no_cancel:
            choices = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        }
        QMessageBox box(qt_icon(icon), qt_text(caption), qt_text(breakable(text)), choices, parent_widget(owner));
        // With No as the default button, pressing Enter does not confirm the question.
        if (buttons == message_box_buttons::yes_no_default_no)
            box.setDefaultButton(QMessageBox::No);
        // The last branch covers Cancel and closing: Ok with Cancel, or Yes, No and Cancel, answer
        // cancel.
        switch (box.exec()) {
        case QMessageBox::Yes: return message_box_answer::yes;
        case QMessageBox::No: return message_box_answer::no;
        case QMessageBox::Ok: return message_box_answer::ok;
        default:
            // Closing a Yes/No box without a choice answers No, as there
            // is no Cancel to give.
            return (choices & QMessageBox::No) && !(choices & QMessageBox::Cancel) ? message_box_answer::no
                                                                                  : message_box_answer::cancel;
        }
    }

    std::optional<std::wstring> choose_file(window* owner, const file_dialog_request& request) override
    {
        QFileDialog picker(parent_widget(owner), qt_text(request.title), qt_text(request.folder));
        // Picking folders takes precedence over the request's open or save mode, which is then not
        // looked at.
        const bool folders = request.options & pick_folders;
        if (folders) {
            picker.setFileMode(QFileDialog::Directory);
            picker.setOption(QFileDialog::ShowDirsOnly);
        } else if (request.kind == file_dialog_request::mode::save) {
            picker.setAcceptMode(QFileDialog::AcceptSave);
            // A name to save under need not exist yet.
            picker.setFileMode(QFileDialog::AnyFile);
        } else {
            picker.setFileMode((request.options & file_must_exist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        }
        QStringList filters;
        // Qt reads the pattern from the brackets, so "All Files" and "*.*" become "All Files
        // (*.*)".
        for (const file_type& t : request.file_types)
            filters << qt_text(t.description) + " (" + qt_text(t.pattern) + ")";
        if (!filters.isEmpty()) {
            picker.setNameFilters(filters);
            // initial_type counts from 1. With two filters, 2 picks filters[1], while 0 is raised
            // to 1 and 9 lowered to 2. The check for an empty list keeps the upper bound at 1 or
            // more, as std::clamp requires.
            const int initial = std::clamp(request.initial_type, 1, static_cast<int>(filters.size()));
            picker.selectNameFilter(filters[initial - 1]);
        }
        if (!request.confirm_label.empty())
            picker.setLabelText(QFileDialog::Accept, qt_text(request.confirm_label));
        if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty())
            return std::nullopt;
        return picker.selectedFiles().front().toStdWString();
    }

    // Runs a dialog object from template to result: build the widgets, attach the window, let the
    // object fill its controls, show it, then finish and detach. The window and the control map
    // are locals, so the dialog object must not use either after this returns.
    int run_modal(dialog& d, window* owner) override
    {
        const dialog_template& t = d.resource();
        template_dialog host(d, parent_widget(owner));
        host.setWindowTitle(qt_text(t.title));
        host.setFont(dialog_font(t));
        // Dialog units: a quarter of the average character width, an eighth
        // of the character height.
        const QFontMetrics m(host.font());
        // The average is taken over the 52 letters of both cases. If they measure 364 pixels and
        // the font is 16 high, base_x is 7, and an area 50 by 14 units becomes 50 * 7 / 4 = 87 by
        // 14 * 16 / 8 = 28 pixels. Multiplying before dividing loses less to rounding.
        const int base_x = m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
        const int base_y = m.height();
        const auto to_pixels = [&](const rect& r) {
            return QRect(r.left * base_x / 4, r.top * base_y / 8, r.width() * base_x / 4, r.height() * base_y / 8);
        };
        widget_items items;
        if (t.layout == dialog_layout::form) {
            lay_out_form(t, host, items, to_pixels);
        } else if (t.layout == dialog_layout::list_and_buttons) {
            lay_out_list_and_buttons(t, host, items, to_pixels);
        } else {
            // Only this layout uses the template's own size and positions; the other two let Qt
            // work them out.
            host.setFixedSize(t.size.width * base_x / 4, t.size.height * base_y / 8);
            for (const control_template& c : t.controls) {
                added_control(c, host, items)->setGeometry(to_pixels(c.area));
            }
        }
        auto shown = std::make_unique<window::native>();
        shown->top = &host;
        // The host lives on the stack, so the window object must not delete it.
        shown->owns_top = false;
        d.attach_system_window(std::move(shown));
        // Needs the controls registered and the window attached, as the dialog object reads and
        // fills its controls here.
        d.begin(items);
        // The object may already have ended in begin(); the window is then never shown and its
        // result is taken directly. Otherwise exec() returns what pressed() gave to done().
        const int result = d.ended() ? d.result() : host.exec();
        // Runs on both paths, while the widgets still exist. Detaching comes after it and before
        // the host is destroyed, so the object keeps no pointer to a dead window.
        d.finish();
        d.detach_system_window();
        return result;
    }

    // The position is relative to the owner's widget, or to the screen when there is none. The
    // answer is the chosen command's identifier, or 0 when the menu is dismissed.
    int track_popup_menu(window* owner, const menu& m, int x, int y) override
    {
        QWidget* parent = parent_widget(owner);
        QMenu popup(parent);
        int chosen = 0;
        // The handler writes to a local by reference, which is sound because exec() blocks until
        // the menu closes.
        fill_menu(popup, m, [&chosen](int id) { chosen = id; });
        popup.exec(parent ? parent->mapToGlobal(QPoint(x, y)) : QPoint(x, y));
        return chosen;
    }
};

}  // namespace

user_dialogs& desktop_dialogs()
{
    // Made on first use and shared by all callers; it holds no state of its own between calls.
    static qt_dialogs dialogs;
    return dialogs;
}
