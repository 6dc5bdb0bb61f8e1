#pragma once

// The lower layers reach the services of higher ones through hooks (the
// drop-down loader, the account-set options, the window captions); the
// program installs them once before the start-up sequence runs.
namespace shell {

void InstallLayerServices();

// The grid toolkit and the dialog toolbar pictures for the account-set
// chooser (part of InstallLayerServices).
void InstallChooserGridServices();

// The partner's totals after a bill handed back to a list, the member totals
// after a bill of a member's bill tab and the contract totals after a
// payment's approval (part of InstallLayerServices).
void InstallAfterSaveUpdates();

} // namespace shell
