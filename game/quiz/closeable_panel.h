#pragma once
// A panel that knows how to close itself; close buttons call it when no quiz runner decides.
// Header-only, like the runner contract.
namespace UICommon {

class ICloseablePanel {
 public:
  virtual ~ICloseablePanel() = default;
  virtual void Close() = 0;
};

}  // namespace UICommon
