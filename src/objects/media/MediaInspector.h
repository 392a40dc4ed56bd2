// The inspector rows of the media kinds: their files and folders come from
// the file and folder pickers.
#pragma once

namespace dovetrel {

class InspectorTable;

void registerMediaInspector(InspectorTable& table);

} // namespace dovetrel
