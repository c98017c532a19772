// Template parsing split for the asset store: JSON on a worker thread, checks on the main one.
#pragma once
#include <string>

#include "platform/template.h"

namespace eng::detail {
// Parses JSON without logging; on failure answers false with the reason.
bool ParseJson(const std::string& text, Json& out, std::string& reason);
// Checks a parsed template's structure (object nodes, known component types); answers
// "<name>: <object path>: <reason>" or "".
std::string CheckTemplate(const std::string& name, const Json& root);
// Builds a copy of a template attached nowhere, with its references resolved and no hook run;
// nullptr when it is refused (logged, unless the reader is quiet; the reason in
// reader.firstError). Scenes build all their objects like this before switching.
std::shared_ptr<GameObject> BuildDetached(const TemplatePtr& tmpl, TemplateReader& reader);
}  // namespace eng::detail
