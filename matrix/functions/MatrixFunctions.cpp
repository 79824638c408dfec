// Free functions of the matrix library over operands of any kind.
#include "matrix/functions/MatrixFunctions.h"

#include "matrix/real/clsMatrix.h"

int32_t Length(const clsMatrix& X) {
    return X.size1 < X.size2 ? X.size2 : X.size1;
}
