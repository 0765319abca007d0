#pragma once
// The parameter object handed to a view's Setup. Views that take parameters
// derive their own (ShopViewParam, MailBoxViewParam, ...) and downcast with
// std::dynamic_pointer_cast; a switch without parameters passes null, and
// every view accepts that.
namespace quelvar {

class ViewParams {
public:
    virtual ~ViewParams() = default;
};

}  // namespace quelvar
