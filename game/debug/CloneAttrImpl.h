#pragma once
// A data class for trying out copies in development: the copy owns fresh elements.

#include <memory>
#include <vector>

namespace lumenhall {

struct TestAttr {};

class CloneAttrImpl {
public:
    int testID = 0;
    std::vector<std::shared_ptr<TestAttr>> xxxList;

    // Field by field, with a new TestAttr for each element of the list.
    CloneAttrImpl Clone() const {
        CloneAttrImpl copy;
        copy.testID = testID;
        for (std::size_t i = 0; i < xxxList.size(); ++i)
            copy.xxxList.push_back(std::make_shared<TestAttr>());
        return copy;
    }
};

}  // namespace lumenhall
