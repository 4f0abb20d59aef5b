/*
 * Reads a value's stored text as a code, number or date. The text is parsed again on each call, so
 * a changed value needs no refresh.
 */
#include "kernel/store/kw_data_item.h"

#include "kernel/text/dates.h"
#include "kernel/text/numbers.h"

namespace korvan {

int KwDataItem::code() const {
    if (codeColumn == CodeColumn::None)
        return 0;
    return TextToInt(codeColumn == CodeColumn::First ? value : secondText);
}

int KwDataItem::integer() const {
    return TextToInt(value);
}

double KwDataItem::amount() const {
    return TextToDouble(value);
}

int KwDataItem::dayNumber() const {
    return DateTextToDayNumber(value);
}

int KwDataItem::year() const {
    return SplitDateText(value).year;
}

}  // namespace korvan
