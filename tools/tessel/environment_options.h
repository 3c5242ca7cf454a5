#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class environment_consent;

// Takes the --allow-env options out of `args`: "--allow-env" allows every
// variable, "--allow-env=A,B" the names listed (it may be repeated). The
// shared option parser knows no "--name=value" form. Returns a message for
// a malformed option.
std::optional<std::string> take_environment_consent(std::vector<std::string>& args, environment_consent& consent);

// What the tool says of a Tessel program that reads environment variables
// `consent` does not allow, naming them all and the option that allows
// them; empty when it reads none of those.
std::string environment_refusal(const environment_consent& consent, std::string_view program);
