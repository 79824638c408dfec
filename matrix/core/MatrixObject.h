// The common ground of the seven kinds of the matrix library. The kinds do not derive from one
// another; they share only this contract: the public fields `Name` and `TypeOfMatrix` (the kind
// tag, compared as exact text), and for the six matrix kinds the sizes `size1` and `size2`.
// Objects are always held by std::shared_ptr (create them with std::make_shared), because several
// members hand back the receiver itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class MatrixObject : public std::enable_shared_from_this<MatrixObject> {
public:
    virtual ~MatrixObject() = default;

    std::string Name;
    std::string TypeOfMatrix;  // "" until an initialiser runs (the complex scalar's tag)

protected:
    MatrixObject() = default;
    MatrixObject(const MatrixObject&) = default;
    MatrixObject& operator=(const MatrixObject&) = default;

    // The receiver as a shared reference of its own kind.
    template <class K>
    std::shared_ptr<K> SelfAs() {
        return std::static_pointer_cast<K>(shared_from_this());
    }
};

// The six matrix kinds: rows and columns as public fields that any holder may read and write.
class MatrixBase : public MatrixObject {
public:
    int32_t size1 = 0;
    int32_t size2 = 0;
};

// The kind tags.
namespace tag {
inline const std::string Real = "r";
inline const std::string Complex = "c";
inline const std::string Long = "L";
inline const std::string MatrixComplex = "mc";
inline const std::string String = "s";
inline const std::string Variant = "v";
inline const std::string Scalar = "";  // clsComplex
}  // namespace tag
