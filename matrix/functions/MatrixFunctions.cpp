// Free functions of the matrix library over operands of any kind.
#include "matrix/functions/MatrixFunctions.h"

#include "matrix/core/Conventions.h"
#include "matrix/real/clsMatrix.h"

int32_t Length(const clsMatrix& X) {
    return X.size1 < X.size2 ? X.size2 : X.size1;
}

Array<double> RdivideArray(const Array<double>& arr, double d) {
    Array<double> result = arr;  // the copy keeps the source's bounds in every dimension
    if (d == 0) {
        matrix::ShowMessage("Divide by zero.");
        return result;
    }
    if (d == 1) return result;
    for (double& x : result.Cells()) x /= d;
    return result;
}
