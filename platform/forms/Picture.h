// A picture held by image controls, forms and property bags: a shared, immutable image in pixels.
// Pictures are drawn at run time by the skin painter; an empty picture shows nothing.
#pragma once

#include <memory>

class QImage;

namespace vb {

class Picture {
public:
    Picture() = default;
    explicit Picture(const QImage& image);

    bool Empty() const { return !image_; }
    int Width() const;   // pixels
    int Height() const;  // pixels
    const QImage* Image() const { return image_.get(); }

    // Pictures are equal when they share one image (or both are empty).
    friend bool operator==(const Picture& a, const Picture& b) { return a.image_ == b.image_; }

private:
    std::shared_ptr<const QImage> image_;
};

}  // namespace vb
