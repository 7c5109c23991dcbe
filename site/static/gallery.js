// The gallery's copy buttons and search. Without this script the codes stay selectable and
// every smiley shows; the buttons show only when they can work.
"use strict";

(function () {
  const copied = document.getElementById("copied");
  const items = Array.from(document.querySelectorAll(".smiley"));

  function say(text) {
    copied.textContent = text;
  }

  // The asynchronous clipboard needs a secure page (https or the machine itself); a site on
  // plain http gets the selection copied the older way.
  function copyBySelection(input) {
    input.focus();
    input.select();
    let done = false;
    try {
      done = document.execCommand("copy");
    } catch (error) {
      done = false;
    }
    say(done ? "Скопировано: " + input.value
             : "Не удалось скопировать: код выделен, нажмите Ctrl+C.");
  }

  function copy(input) {
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(input.value).then(
        () => say("Скопировано: " + input.value),
        () => copyBySelection(input));
    } else {
      copyBySelection(input);
    }
  }

  for (const item of items) {
    const input = item.querySelector("input.code");
    const button = item.querySelector("button.copy");
    button.hidden = false;
    button.addEventListener("click", () => copy(input));
    input.addEventListener("focus", () => input.select());
    item.searchText = item.dataset.search.toLocaleLowerCase("ru");
  }

  const search = document.getElementById("search");
  const found = document.getElementById("found");
  const nothing = document.getElementById("nothing");
  const sections = Array.from(document.querySelectorAll("section.category"));

  function filter() {
    const text = search.value.trim().toLocaleLowerCase("ru");
    let shown = 0;
    for (const item of items) {
      const match = text === "" || item.searchText.includes(text);
      item.hidden = !match;
      if (match) shown += 1;
    }
    for (const section of sections) {
      section.hidden = section.querySelector(".smiley:not([hidden])") === null;
    }
    nothing.hidden = shown !== 0;
    found.textContent = text === "" ? "" : shown === 0 ? "Ничего не найдено" : "Найдено: " + shown;
  }

  search.addEventListener("input", filter);
  search.addEventListener("keydown", (event) => {
    if (event.key === "Escape") {
      search.value = "";
      filter();
    }
  });
  filter();
})();
