#!/usr/bin/env bash
# The program `tavo` driven end to end as a user would, with synthetic keys
# and clicks (xdotool) inside a virtual X server (xvfb-run) of 1280x1024
# under a real window manager (openbox), so that window frames, focus and
# placement are those a user gets: a new project, two modules written in the
# editor (a page saved with Arquivo > Salvar and typed on at once), a build
# with F9 that reports an error, the error fixed from the error list, the
# build again, a run with F10 and a step run with Ctrl+F10 through its steps
# to its end; then the files the run leaves are checked. A second session
# opens the project again, adds a module and reopens the modified project
# answering "Sim": nothing added is lost; Insert pressed straight after
# Arquivo > Salvar adds the next module from the project's tree. At each
# stage every window the program shows must lie whole on the screen, frame
# included, and a screenshot is kept in the folder given and checked not
# blank.
#
# Usage: ponta_a_ponta.sh TAVO CAPTURA_TELA PASTA_DAS_CAPTURAS
# Exits 77 (skipped) where xvfb-run, xdotool, xprop, xwininfo or openbox is
# missing.
set -euo pipefail

for comando in xvfb-run xdotool xprop xwininfo openbox; do
  if ! command -v "$comando" >/dev/null 2>&1; then
    echo "skipped: $comando is not installed (Debian packages xvfb, xdotool, x11-utils, openbox)"
    exit 77
  fi
done
tavo="$(realpath "$1")"
captura="$(realpath "$2")"
mkdir -p "$3"
capturas="$(realpath "$3")"

if [ -z "${DISPLAY:-}" ] || [ "${TAVO_E2E_DENTRO:-}" != 1 ]; then
  export TAVO_E2E_DENTRO=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

export QT_QPA_PLATFORM=xcb
export LANG=pt_BR.UTF-8
mkdir -p "$capturas"
rm -f "$capturas"/*.png
projeto="$(mktemp -d)"
programa="$(mktemp -d)"
cp "$tavo" "$programa/tavo"  # its registry file is written beside it
pid=""
gerenciador=""
trap 'kill $pid $gerenciador 2>/dev/null || true; rm -rf "$projeto" "$programa"' EXIT

# The window manager, with its own empty configuration; it runs its start-up
# command once it manages the screen.
mkdir -p "$programa/config/openbox"
XDG_CONFIG_HOME="$programa/config" openbox --startup "touch $programa/gerenciador_pronto" 2>"$programa/openbox.log" &
gerenciador=$!
for ((i = 0; i < 100; i++)); do
  [ -f "$programa/gerenciador_pronto" ] && break
  sleep 0.1
done
[ -f "$programa/gerenciador_pronto" ] || { echo "FALHA: o gerenciador de janelas não iniciou" >&2; exit 1; }

falha() {
  echo "FALHA: $*" >&2
  echo "janelas visíveis:" >&2
  xdotool search --onlyvisible --name "." getwindowname %@ >&2 2>/dev/null || true
  "$captura" "$capturas/falha.png" || true
  exit 1
}

# The rectangle "x y largura altura" that the window `id` takes on the
# screen: its inner area grown by the frame the window manager drew.
retangulo_com_moldura() {
  local info x y largura altura extensoes
  info="$(xwininfo -id "$1")" || return 1
  x="$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")"
  y="$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")"
  largura="$(sed -n 's/^ *Width: *//p' <<<"$info")"
  altura="$(sed -n 's/^ *Height: *//p' <<<"$info")"
  extensoes="$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)"
  local esquerda=0 direita=0 topo=0 base=0
  [ -z "$extensoes" ] || read -r esquerda direita topo base <<<"$extensoes"
  echo "$((x - esquerda)) $((y - topo)) $((largura + esquerda + direita)) $((altura + topo + base))"
}

# Every window of the program shown now lies whole on the screen.
janelas_inteiras() {
  local tela_largura tela_altura id nome x y largura altura
  read -r tela_largura tela_altura <<<"$(xdotool getdisplaygeometry)"
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    nome="$(xdotool getwindowname "$id" 2>/dev/null)" || continue
    read -r x y largura altura <<<"$(retangulo_com_moldura "$id")" || continue
    if ((x < 0 || y < 0 || x + largura > tela_largura || y + altura > tela_altura)); then
      falha "a janela \"$nome\" sai da tela: ${largura}x${altura} em ($x, $y), tela ${tela_largura}x${tela_altura}"
    fi
  done
}

n=0
etapa() {
  n=$((n + 1))
  sleep 0.7
  local arquivo
  arquivo="$capturas/$(printf '%02d' "$n")_$1.png"
  "$captura" "$arquivo" || falha "captura em branco: $arquivo"
  janelas_inteiras
  echo "etapa $n: $1"
}

# Waits for a visible window whose name matches and gives it the focus.
janela() {
  local id
  id="$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -1)" || falha "janela \"$1\" não apareceu"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  sleep 0.3
  echo "$id"
}

teclas() { xdotool key --delay 80 "$@"; sleep 0.4; }
digitar() { xdotool type --delay 15 "$1"; sleep 0.3; }

# Writes `texto` in place of the text of the editor's active page.
escrever_pagina() {
  janela "Gerenciador de Edi" >/dev/null
  teclas ctrl+a
  local linha
  while IFS= read -r linha; do
    xdotool type --delay 15 "$linha"
    xdotool key Return
  done <<<"$1"
  sleep 0.3
}

# The main window's menu: Alt+letter, then the keys given (Down, Return...).
menu() {
  janela "Ambiente Integrado de Desenvolvimento Tavo 1.2.2" >/dev/null
  xdotool key "alt+$1"
  sleep 0.4
  teclas "${@:2}"
}

# Opens a file (Arquivo > Abrir...).
abrir() {
  menu a Down Down Return
  janela "Abrir Arquivo" >/dev/null
  digitar "$1"
  teclas Return
}

# Adds a new module to the project (Projeto > Adicionar > Módulo...), made
# on request.
adicionar_ao_projeto() {
  menu p Return Return
  responder_adicionar "$1"
}

# Answers the dialog "Adicionar Modulo ao Projeto" with a new module, made
# on request.
responder_adicionar() {
  janela "Adicionar Modulo ao Projeto" >/dev/null
  digitar "$projeto/$1"
  teclas Return
  janela "Mensagem do Sistema" >/dev/null   # "... não existe.  Deseja criá-lo?"
  teclas Return
}

# Adds a new module to the project, then opens it in the editor.
adicionar_modulo() {
  adicionar_ao_projeto "$1"
  abrir "$projeto/$1"
}

# Waits for the program to end, answering Return (Sim, or the proposed
# name) to every question and save dialog on the way.
sair() {
  menu a Up Return
  for ((i = 0; i < 12; i++)); do
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || break
    id="$(xdotool search --onlyvisible --name "Mensagem do Sistema" | head -1)" ||
      id="$(xdotool search --onlyvisible --name "Salvar" | head -1)" || true
    [ -n "$id" ] || continue
    [ -f "$capturas"/*_"$1".png ] 2>/dev/null || etapa "$1"
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    teclas Return
  done
  for ((i = 0; i < 50; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$pid" 2>/dev/null && falha "o programa não terminou"
  wait "$pid" || falha "o programa terminou com erro"
}

cd "$projeto"
printf 'abba.' >entrada.txt
"$programa/tavo" &
pid=$!
janela "Ambiente Integrado de Desenvolvimento Tavo 1.2.2" >/dev/null
etapa inicio

# A new project named Exemplo, in the current folder.
menu a Down Return
janela "Novo Projeto" >/dev/null
digitar "Exemplo"
teclas Return
janela "Projeto" >/dev/null
etapa novo_projeto

# Two modules written in the editor: a scanner of letters and a full stop,
# and the sentence over it, which holds the initial machine. The scanner's
# text has a character the language refuses.
adicionar_modulo Frase.tzm
escrever_pagina "submaquina Frase (frase) entrada Lex
producoes
(e1, letra) -> e1.
(e1, ponto) -> e2.
(e2, fim) -> e3.
(^*, e3) -> (^, *, frase).
"
etapa modulo_frase

# Arquivo > Salvar, then typing at once: the keys go to the page, which the
# next save writes.
menu a Down Down Down Return
digitar "% escrito depois de salvar"
teclas Return
menu a Down Down Down Return
sleep 0.5
grep -q "% escrito depois de salvar" Frase.tzm || falha "o texto digitado depois de Salvar não chegou à página"
etapa digitado_depois_de_salvar
adicionar_modulo Lex.tzm
escrever_pagina "submaquina Lex (letra, ponto, fim) entrada CadeiaEntrada
producoes
(e1, 'a') -> e2.
(e1, 'b') -> e2;
(e1, '.') -> e3.
(e1, 255) -> e4.
(^*, e2) -> (^, *, letra).
(^*, e3) -> (^, *, ponto).
(^*, e4) -> (^, *, fim).
"
etapa modulo_lex

# The input file of a run (Projeto > Opções..., page "Execução").
menu p Up Return
janela "es de Projeto" >/dev/null
teclas ctrl+Tab Tab
digitar "$projeto/entrada.txt"
etapa opcoes
teclas Return

# Build with F9, pressed in the editor: the error is listed.
janela "Gerenciador de Edi" >/dev/null
teclas F9
janela "ompilando Projeto" >/dev/null
etapa montar_com_erro
teclas Return

# The error fixed from the error list: a double click on its row takes the
# editor to the refused character, which is replaced by a full stop.
erros="$(janela "Gerenciador de Erros")"
etapa lista_de_erros
xdotool mousemove --window "$erros" --sync 40 27 click --repeat 2 --delay 120 1
sleep 0.5
etapa erro_no_editor
janela "Gerenciador de Edi" >/dev/null
teclas Delete
digitar "."
etapa erro_corrigido

# Build again with F9: no errors.
teclas F9
janela "ompilando Projeto" >/dev/null
etapa montar_sem_erros
teclas Return

# Run with F10.
janela "Gerenciador de Edi" >/dev/null
teclas F10
janela "ompilando|Executando|Projeto Exemplo" >/dev/null
etapa executar
teclas Return
etapa executar_fim

# Step run with Ctrl+F10: "Próximo Estado" until the run has ended.
janela "Gerenciador de Edi" >/dev/null
rm -f Estatisticas.txt
teclas ctrl+F10
passos="$(janela "Ger. de Execu")"
etapa passo_a_passo_inicio
for ((i = 1; i <= 80; i++)); do
  [ "$(xdotool getwindowname "$passos")" = "Compilacao Finalizada" ] && break
  xdotool windowfocus --sync "$passos" 2>/dev/null || true
  teclas Return
  [ "$i" = 4 ] && etapa passo_a_passo_passos
done
[ "$(xdotool getwindowname "$passos")" = "Compilacao Finalizada" ] || falha "a execução passo a passo não terminou"
[ "$i" -gt 4 ] || falha "a execução passo a passo terminou em $i passos"
etapa passo_a_passo_fim
xdotool windowfocus --sync "$passos" 2>/dev/null || true
teclas Escape

# Exit, saving the project (under the name the save dialog proposes) and
# the pages when asked.
sair sair

# The files the run leaves.
for arquivo in Exemplo.tzp Frase.tzo Lex.tzo Exemplo.tzl Estatisticas.txt; do
  [ -s "$arquivo" ] || falha "falta $arquivo"
done
grep -q "entrada Lex" Frase.tzm || falha "Frase.tzm não foi salvo"
grep -q "(e1, 'b') -> e2\." Lex.tzm && ! grep -q ";" Lex.tzm || falha "Lex.tzm não foi corrigido"
grep -q "Frase.tzm" Exemplo.tzp || falha "Exemplo.tzp sem o módulo Frase.tzm"

# A second session: the project opened, a module added without saving, the
# same project opened again answering "Sim" to saving it; the window then
# shows what was saved, so a module added and saved after it joins the
# first one in the file, and the project opened once more lists both.
"$programa/tavo" &
pid=$!
janela "Ambiente Integrado de Desenvolvimento Tavo 1.2.2" >/dev/null
abrir "$projeto/Exemplo.tzp"
janela "Gerenciador do Projeto" >/dev/null
adicionar_ao_projeto Extra.tzm
etapa modulo_sem_salvar
abrir "$projeto/Exemplo.tzp"
janela "Mensagem do Sistema" >/dev/null   # "O projeto Exemplo foi modificado.  Deseja salvá-lo?"
etapa reabrir_pergunta
teclas Return
janela "Gerenciador do Projeto" >/dev/null
etapa reaberto
# Arquivo > Salvar with the project window active, then Insert at once: the
# key reaches the project's tree, which adds a module.
menu a Down Down Down Return
teclas Insert
responder_adicionar Outro.tzm
menu a Down Down Down Down Return   # Salvar Tudo
abrir "$projeto/Exemplo.tzp"
janela "Gerenciador do Projeto" >/dev/null
etapa reaberto_depois_de_salvar
sair sair_de_novo
for modulo in extra.tzm outro.tzm; do
  grep -qi "$modulo" Exemplo.tzp || falha "Exemplo.tzp sem o módulo $modulo"
done
echo "ok: $(ls "$capturas" | wc -l) capturas em $capturas"
