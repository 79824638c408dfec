// The complex scalar: fields, setters, copies, modulus and helpers.
#include "matrix/scalar/clsComplex.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(clsComplex, NewObjectAndSetters) {
    auto z = std::make_shared<clsComplex>();
    EXPECT_EQ(z->Real, 0);
    EXPECT_EQ(z->Image, 0);
    EXPECT_EQ(z->TypeOfMatrix, "");
    EXPECT_EQ(z->Name, "");
    // Tag and name are set first to show which setter touches them: SetReal and SetImage keep the
    // tag, SetComplex clears it, and the name survives all three.
    z->TypeOfMatrix = "r";
    z->Name = "keep";
    z->SetReal(1);
    z->SetImage(2);
    EXPECT_EQ(z->TypeOfMatrix, "r");
    z->SetComplex(3, -4);
    EXPECT_EQ(z->TypeOfMatrix, "");
    EXPECT_EQ(z->Name, "keep");
    EXPECT_EQ(z->Real, 3);
    EXPECT_EQ(z->Image, -4);
}

TEST(clsComplex, CopiesConjugateAndTranspose) {
    auto z = MakeComplex(3, 4);
    z->Name = "n";
    auto c = z->CopyObject();
    EXPECT_NE(c, z);
    EXPECT_EQ(c->Name, "");
    EXPECT_EQ(c->Image, 4);
    // Conj and CTranspose both return a new object with the imaginary part negated, so the
    // receiver must still hold 4 afterwards.
    for (const ComplexRef& k : {z->Conj(), z->CTranspose()}) {
        EXPECT_NE(k, z);
        EXPECT_EQ(k->Real, 3);
        EXPECT_EQ(k->Image, -4);
    }
    EXPECT_EQ(z->Image, 4);
    // Unlike the two above, Transpose returns the receiver itself. Writing through t therefore
    // changes z, and callers that need their own object have to copy.
    auto t = z->Transpose();
    EXPECT_EQ(t, z);
    t->Real = 7;
    EXPECT_EQ(z->Real, 7);
}

TEST(clsComplex, ModulusAndHelpers) {
    EXPECT_EQ(MakeComplex(3, 4)->AbsM(), 5);
    EXPECT_EQ(MakeComplex(0, 0)->AbsM(), 0);
    // The modulus 1e200 would fit in a double, but its square 1e400 does not, and the call raises
    // an error instead of returning.
    EXPECT_THROW(MakeComplex(1e200, 0)->AbsM(), vb::VbError);

    auto m = MakeComplex(1, 2)->Mul_z(*MakeComplex(3, 4));
    EXPECT_EQ(m->Real, -5);
    EXPECT_EQ(m->Image, 10);
    auto d = MakeComplex(1, 2)->Minus_z(*MakeComplex(3, 4));
    EXPECT_EQ(d->Real, -2);
    EXPECT_EQ(d->Image, -2);
    auto p = MakeComplex(1, 2)->Plus_z(*MakeComplex(3, 4));
    EXPECT_EQ(p->Real, 4);
    EXPECT_EQ(p->Image, 6);

    struct Case {
        double x, y, angle;
    };
    // Pi is meant here with exactly these 15 digits. It lies about 3.2e-15 below the double
    // nearest to pi, some 7 units in the last place, while EXPECT_DOUBLE_EQ allows 4, so the
    // result of std::atan2 would not pass for -1 + 0i.
    for (const Case& k : {Case{-1, 0, 3.14159265358979}, Case{0, 0, 0}, Case{0, -2, -1.570796326794895},
                          Case{1, 1, std::atan(1.0)}, Case{-1, -1, std::atan(1.0) - 3.14159265358979}})
        EXPECT_DOUBLE_EQ(MakeComplex(k.x, k.y)->Atan2_z(), k.angle);

    auto r = MakeComplex(-4, 0)->Sqrt_z();
    EXPECT_EQ(r->Real, 0.0);
    EXPECT_NEAR(r->Image, 2, 1e-12);
    // (2 + i) squared is 3 + 4i.
    auto s = MakeComplex(3, 4)->Sqrt_z();
    EXPECT_NEAR(s->Real, 2, 1e-12);
    EXPECT_NEAR(s->Image, 1, 1e-12);
    EXPECT_EQ(clsComplex::Hcos(0), 1);
    EXPECT_EQ(clsComplex::Hsin(0), 0);
    EXPECT_THROW(clsComplex::Hcos(800), vb::VbError);
    EXPECT_EQ(MakeComplex(5, 5)->Angle_z(), 0);
}

TEST(clsComplex, ObjectArraysSeenAsScalars) {
    // The bounds are 0..1 and only element 0 is filled. The unset element must come through the
    // conversion as a null pointer, and the lower bound must stay 0.
    Array<ObjRef> a = Array<ObjRef>::Vector(0, 1);
    a(0) = MakeComplex(1, 2);
    Array<ComplexRef> z = AsComplexArray(a);
    EXPECT_EQ(z.LBound(1), 0);
    EXPECT_EQ(z(0)->Image, 2);
    EXPECT_EQ(z(1), nullptr);
}

}  // namespace
