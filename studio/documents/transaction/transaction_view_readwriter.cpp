/*
 * Creates transaction views and moves their documents to and from .txn streams. A new view starts
 * from the template its command selects, with keys asked for where the template takes them.
 * Reading parses the whole text before the view is touched, and writing formats the view's
 * transaction together with its script links. Both directions check the view's type first and pass
 * on the folder of the view's name, so the name has to be the document's path by then.
 */
#include "documents/transaction/transaction_view_readwriter.h"

#include "documents/transaction/new_test_key_dialog.h"
#include "documents/transaction/template_keys_dialog.h"
#include "documents/transaction/transaction_templates.h"
#include "documents/transaction/transaction_view.h"
#include "resources/resource_ids.h"
#include "resources/app_name.h"
#include "shell/view_host.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"
#include "workbench/stored_names.h"

#include <istream>
#include <iterator>
#include <ostream>

namespace {

// The pointer form of dynamic_cast gives null for another kind of view instead of throwing, so
// callers have only to return false with `error` already set.
transaction_view* as_transaction_view(view& v, std::wstring& error)
{
    auto* t = dynamic_cast<transaction_view*>(&v);
    if (!t)
        error = L"Not a transaction document";
    return t;
}

}  // namespace

const std::vector<file_type>& transaction_view_readwriter::file_filters() const
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::vector<file_type> filters = type_file_filters(L"Transaction Files", L"txn");
    return filters;
}

view_readwriter::menu_commands transaction_view_readwriter::commands() const
{
    using namespace resource::command;
    return {{load_transaction}, {create_p2pk, create_p2pkh, create_multisig, create_p2sh, create_op_return, create_other}};
}

std::shared_ptr<view> transaction_view_readwriter::create_view(view_host& host, const std::wstring& path,
                                                               int command_id)
{
    // The command only picks the starting template. Answering anything but yes to the P2PK
    // question turns it into the empty one, and the lock below is looked up from `kind`, so it
    // follows that answer and not the command.
    transaction_template kind = template_for_command(command_id);
    if (kind == transaction_template::p2pk &&
        host.dialogs().message_box(&host.owner(), p2pk_question, app_name, message_box_buttons::yes_no,
                                   message_box_icon::question) != message_box_answer::yes)
        kind = transaction_template::empty;
    // A template the user asked for by name takes their keys; a file being
    // opened replaces whatever the view starts with.
    using namespace resource::command;
    const bool named = command_id == create_p2pk || command_id == create_p2pkh || command_id == create_multisig ||
                       command_id == create_p2sh;
    // Cancelling the keys dialog leaves this default value, and the view is still created from the
    // template.
    template_keys keys;
    if (const auto lock = template_lock_kind(kind); lock && named) {
        template_keys_dialog asked(*lock, host.dialogs());
        if (host.dialogs().run_modal(asked, &host.owner()) == dialog_ok)
            keys = asked.keys();
    }
    return std::make_shared<transaction_view>(host, path, make_transaction(kind, keys));
}

bool transaction_view_readwriter::run_command(view_host& host, int command_id)
{
    if (command_id != resource::command::new_test_key)
        return false;
    new_test_key_dialog made;
    // The dialog's result is not needed: the command counts as handled even when the user cancels.
    host.dialogs().run_modal(made, &host.owner());
    return true;
}

bool transaction_view_readwriter::read_view(std::istream& in, view& v, std::wstring& error)
{
    transaction_view* t = as_transaction_view(v, error);
    if (!t)
        return false;
    // Stream buffer iterators keep spaces and line breaks, which istream_iterator would skip.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Parsed into a local first, so a file that fails to parse leaves the view's document as it
    // was.
    txn_file file;
    std::string message;
    if (!parse_txn_file(text, file, message, document_folder(to_narrow(v.name())))) {
        error = to_wide(message);
        return false;
    }
    t->replace_document(std::move(file));
    return true;
}

bool transaction_view_readwriter::write_view(std::ostream& out, view& v, std::wstring& error)
{
    transaction_view* t = as_transaction_view(v, error);
    if (!t)
        return false;
    // A failed stream stays failed, so the one test after the output also catches an error from
    // its middle.
    out << format_txn_file(t->transaction(), t->links(), document_folder(to_narrow(v.name())));
    if (!out.good())
        error = L"Unable to write the transaction";
    return out.good();
}
