#pragma once

// A document window that serves the main window's commands it knows: the
// main window hands every command on to the document window that was active
// when the command arrived. Ids it has no command for are ignored.
namespace shell {

class DocumentCommandTarget {
public:
    virtual ~DocumentCommandTarget() = default;
    virtual void WinCmdMsg(long msgID) = 0;
};

} // namespace shell
