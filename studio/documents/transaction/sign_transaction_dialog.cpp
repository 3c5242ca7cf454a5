#include "documents/transaction/sign_transaction_dialog.h"

#include "bitcoin/sighash_types.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "toolkit/text.h"

sign_transaction_dialog::sign_transaction_dialog() : dialog(dialog_resource(resource::sign_dialog)) {}

void sign_transaction_dialog::dialog_initialisation()
{
    dropdown types(items(), resource::sign_hash_type);
    for (const signing_choice& choice : signing_choices())
        types.set_item_data(types.add_string(to_wide(choice.name)), choice.value);
    items().select(resource::sign_hash_type, 0);
    show_description();
}

bool sign_transaction_dialog::command(int id, int code)
{
    if (id != resource::sign_hash_type || code != selection_changed)
        return false;
    show_description();
    return true;
}

void sign_transaction_dialog::show_description()
{
    const int selected = items().selection(resource::sign_hash_type);
    const auto choices = signing_choices();
    const bool valid = selected >= 0 && static_cast<std::size_t>(selected) < choices.size();
    items().set_text(resource::sign_description, valid ? to_wide(choices[static_cast<std::size_t>(selected)].description) : L"");
}
