#!/usr/bin/env bash
# Refuses an include that runs up the layers. Each folder may include only
# itself and the folders before it in this order (CONTRIBUTING.md); tools,
# tests, bench and fuzz sit above all of them.
set -u
cd "$(dirname "$0")/.."
layers=(base platform files sound graphics sim ui world screens game)
status=0
for ((i = 0; i < ${#layers[@]}; i++)); do
    folder=${layers[i]}
    allowed="${layers[*]:0:i+1}"
    while IFS= read -r line; do
        file=${line%%:*}
        target=${line#*#include \"}
        target=${target%%/*}
        if [[ " $allowed " != *" $target "* ]]; then
            echo "$line: $folder/ may not include $target/"
            status=1
        fi
    done < <(grep -rn '#include "' "$folder" --include='*.cpp' --include='*.h')
done
exit $status
