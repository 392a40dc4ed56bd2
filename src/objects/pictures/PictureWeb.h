// The web controls of the picture family: label, image and bevel.
#pragma once

namespace dovetrel::web {
class WebKindTable;
void registerPictureWeb(WebKindTable& table);
} // namespace dovetrel::web
