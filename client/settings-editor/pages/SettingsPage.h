// The base of a page that edits the settings model: the frame the editing
// window makes on a sheet (MountPage) and binds to the model it shows. A
// page whose binding does more than keep the model declares its own Bind,
// which keeps it too. A page of one option-tree node derives from
// TNodePage, which names the node.
#pragma once

#include "model/DealerEditorTypes.h"
#include "vcl/Forms.h"

namespace scrivel
{

// Sets a page's flag for the scope and puts back what it was: a check that
// is running, the page moving its own controls, the page's node selected
// again. A check inside another keeps the outer one's flag up.
class TFlagScope
{
public:
    explicit TFlagScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~TFlagScope() { flag_ = was_; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
    bool was_;
};

// A page that holds the panel of the correlation between securities, which
// the switch of another page enables: that page finds it on the window by
// this interface, whatever room it lives in.
class TCorrelationPanelPage
{
public:
    virtual vcl::TWinControl& CorrelationPanel() = 0;

protected:
    ~TCorrelationPanelPage() = default;
};

class TSettingsPage : public vcl::TFrame
{
public:
    using vcl::TFrame::TFrame;

    void Bind(TOptDealer& model) { model_ = &model; }

protected:
    // The node of the window's option tree (its absolute index) selected
    // after a refused value, with skipRefill_ set meanwhile: the window
    // refills the page of the node it selects, and what is being corrected
    // stays as typed instead. Nothing without the window, its tree or the
    // node.
    void SelectNodeKeepingEdits(int node);
    // The node made the tree's selected one unless it already is, and
    // nothing more: a check runs while the focus is arriving at the tree,
    // and clicking the node would move the focus there again.
    static void MarkNodeSelected(int node);

    // The model the page edits, null until the page is bound.
    TOptDealer* model_ = nullptr;
    // Set while the page's loader sets its controls: their events store
    // nothing.
    bool filling_ = false;
    // Set while the page selects its node again (SelectNodeKeepingEdits):
    // the loader leaves the page as it is.
    bool skipRefill_ = false;
};

// A page of one node of the window's option tree, kNode its absolute index:
// the node it selects again after a refused value and hands its frames.
template <int Node>
class TNodePage : public TSettingsPage
{
public:
    static constexpr int kNode = Node;

    using TSettingsPage::TSettingsPage;

protected:
    // The page's node selected again, what is being corrected kept as typed.
    void SelectOwnNode() { SelectNodeKeepingEdits(kNode); }
    // The page's node the tree's selected one (MarkNodeSelected).
    static void MarkOwnNodeSelected() { MarkNodeSelected(kNode); }
};

} // namespace scrivel
