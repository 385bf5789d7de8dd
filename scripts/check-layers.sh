#!/usr/bin/env bash
# Fails when a source file includes from a layer above its own. The include path
# reaches every folder, so only this check keeps the order
#   platform < core < controls < deals < mainwindow < sources < reports < app
# Model folders (see model_layers) also include no Qt Widgets header and nothing of
# controls/: windows read the model, never the other way round.
#   scripts/check-layers.sh [ROOT]      (default: the project's own tree)
set -uo pipefail
root=${1:-$(dirname "$0")/..}
layers=(platform core controls deals mainwindow sources reports app)
model_layers=(core deals)

declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

# Class headers of Qt Widgets (QWidget, QMessageBox...), from the installed Qt.
widgets_dir=$(find /usr/include -maxdepth 4 -type d -name QtWidgets 2>/dev/null | head -n 1)
declare -A widget_header
if [ -n "$widgets_dir" ]; then
  for f in "$widgets_dir"/Q*; do widget_header[$(basename "$f")]=1; done
fi

is_model() {
  local l
  for l in "${model_layers[@]}"; do [ "$l" = "$1" ] && return 0; done
  return 1
}

failures=0
for layer in "${layers[@]}"; do
  [ -d "$root/$layer" ] || continue
  while IFS= read -r -d '' file; do
    rel=${file#"$root"/}
    while IFS=: read -r line text; do
      if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z_]+)/ ]]; then
        target=${BASH_REMATCH[1]}
        if [ -n "${rank[$target]+x}" ] && [ "${rank[$target]}" -gt "${rank[$layer]}" ]; then
          echo "$rel:$line: $layer includes from $target, a layer above it: $text"
          failures=$((failures + 1))
        elif [ "$target" = controls ] && is_model "$layer"; then
          echo "$rel:$line: $layer is model code and includes a control: $text"
          failures=$((failures + 1))
        fi
      elif is_model "$layer" &&
           [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(QtWidgets/)?([A-Za-z]+)\> ]] &&
           { [ -n "${BASH_REMATCH[1]}" ] || [ -n "${widget_header[${BASH_REMATCH[2]}]+x}" ]; }; then
        echo "$rel:$line: $layer is model code and includes a Qt Widgets header: $text"
        failures=$((failures + 1))
      fi
    done < <(grep -n '#[[:space:]]*include' "$file")
  done < <(find "$root/$layer" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
done

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) go the wrong way."
  exit 1
fi
echo "Layer order kept."
