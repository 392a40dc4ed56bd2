/*
 * Lists the image block's fields for the field visitor; Proportional is only read or written from
 * stored version 1 on.
 */
#include "objects/pictures/ImageBlock.h"

namespace dovetrel {

void ImageBlock::fields(FieldVisitor& v) {
    if (v.since(1)) v.boolean("Proportional", Proportional);
    v.picture("Picture", Picture);
    v.boolean("AutoSize", AutoSize);
    v.boolean("Center", Center);
    v.boolean("Stretch", Stretch);
    v.boolean("Transparent", Transparent);
}

} // namespace dovetrel
