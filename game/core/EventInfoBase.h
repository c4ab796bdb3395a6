#pragma once
// The listener list of one event, whatever its payload kind (EventInfo.h). The bus tells the kinds
// apart by the dynamic type of the list.

#include <string>

namespace game {

class EventInfoBase {
public:
    virtual ~EventInfoBase() = default;
    // The payload kind for error messages: "none", "any" or the payload's C++ type.
    virtual std::string KindName() const = 0;
};

}  // namespace game
