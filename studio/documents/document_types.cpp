#include "documents/document_types.h"

#include "documents/script/script_readwriter.h"
#include "documents/spend/spend_readwriter.h"
#include "documents/tessel/tessel_readwriter.h"
#include "documents/transaction/transaction_view_readwriter.h"
#include "shell/view_readwriter.h"

std::vector<std::shared_ptr<view_readwriter>> document_types()
{
    // Each readwriter describes its type and the menu commands it answers.
    return {std::make_shared<transaction_view_readwriter>(), std::make_shared<script_readwriter>(),
            std::make_shared<spend_readwriter>(), std::make_shared<Tessel_readwriter>()};
}
