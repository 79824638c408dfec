// The object a result holds, as the kind a test expects. A result of another kind throws, which
// GoogleTest reports as the running test's failure: the test stops before it uses a null pointer,
// and the tests after it still run.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "matrix/core/MatrixObject.h"
#include "matrix/core/Variant.h"

namespace matrixtest {

template <class K>
std::shared_ptr<K> Checked(std::shared_ptr<K> k, const char* what) {
    if (!k) throw std::logic_error(std::string("the result is ") + what + ", not a " + typeid(K).name());
    return k;
}

template <class K>
std::shared_ptr<K> ObjectAs(const Variant& v) {
    if (!v.IsObject() || !v.Object()) return Checked<K>(nullptr, "not an object");
    return Checked(std::dynamic_pointer_cast<K>(v.Object()), ("of the kind \"" + v.Object()->TypeOfMatrix + "\"").c_str());
}

}  // namespace matrixtest
