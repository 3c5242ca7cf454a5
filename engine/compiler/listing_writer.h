#pragma once

#include <tessel/script_element.h>
#include <tessel/source_position.h>

#include <ctime>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Writes the annotated listing of a compiled program in the script text
// notation: a header line stamped with `created` in ctime's format and, when the
// program read any, a header line naming `environment_read`, then one
// element per line, each statement's source written once as "### " comment
// lines ahead of its first element. Every line loads back as script text
// giving the same bytes as instruction_stream::get_script.
//
// REQUIRES: the positions in `statements` lie within `source`, and every
// element's statement index is -1 or indexes `statements`.
void write_listing(std::ostream& out, std::string_view source, const std::vector<stmt>& statements,
                   const std::vector<script_element>& elements, const std::vector<std::string>& environment_read,
                   const std::tm& created);
