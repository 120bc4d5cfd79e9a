#!/usr/bin/env bash
# Runs a link test in an IPC namespace of its own where the machine allows it (as root, or with user
# namespaces), so that the virtual link's shared memory, one per namespace, is the test's alone: another
# run of the suite or a user's emulator on the same machine cannot join it. Elsewhere the test runs as
# it is, and CTest's resource lock keeps the link tests of one run apart.
#   own_ipc_namespace.sh COMMAND [ARGUMENTS...]
export FONTEDIT_OUTER_IPC_NAMESPACE
FONTEDIT_OUTER_IPC_NAMESPACE=$(readlink /proc/self/ns/ipc 2>/dev/null || true)
if unshare --ipc true 2>/dev/null; then
    export FONTEDIT_OWN_IPC_NAMESPACE=1
    exec unshare --ipc "$@"
fi
exec "$@"
