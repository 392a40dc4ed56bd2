// The browser side of a Dovetrel web page: posts the page's events with the
// values of the inputs changed since the last post, and applies the answer
// (the page's controls, alerts, focus, a redirect or the session's end)
// without loading the page again.
"use strict";
(function () {
  const changed = new Set();
  let busy = false;

  function page() { return document.getElementById("page"); }

  function valueOf(input) {
    // A radio group posts the value of its checked button, or nothing.
    if (input.dataset.group !== undefined) {
      const on = page().querySelector("[name=\"" + input.name + "\"]:checked");
      return on ? on.value : "";
    }
    if (input.type === "checkbox" || input.type === "radio") return input.checked ? "1" : "0";
    return input.value;
  }

  function apply(state) {
    if (state.end !== undefined) {
      const text = document.createElement("p");
      text.className = "ended";
      text.textContent = state.end;
      page().replaceChildren(text);
    } else if (state.html !== undefined) {
      page().innerHTML = state.html;
      document.title = state.title || "";
      page().style.backgroundColor = state.color || "";
    }
    for (const text of state.alerts || []) window.alert(text);
    if (state.focus) {
      const target = document.getElementById(state.focus);
      const input = target && (target.matches("[name]") ? target : target.querySelector("[name]"));
      if (input) input.focus();
    }
    if (state.redirect) window.location.assign(state.redirect);
  }

  function post(tag, command, value) {
    if (busy) return;
    const body = new URLSearchParams();
    if (tag !== undefined) body.append("ev", tag);
    if (command !== undefined) {
      body.append("cmd", command);
      body.append("val", value || "");
    }
    for (const name of changed) {
      const input = page().querySelector("[name=\"" + name + "\"]");
      if (input) body.append(name, valueOf(input));
    }
    changed.clear();
    busy = true;
    document.body.style.cursor = "progress";
    fetch(document.body.dataset.post, {
      method: "POST",
      headers: { "Content-Type": "application/x-www-form-urlencoded" },
      body: body,
      credentials: "omit",
      referrerPolicy: "no-referrer",
    })
      .then(function (response) {
        if (!response.ok) throw new Error("The server answered " + response.status + ".");
        return response.json();
      })
      .then(apply)
      .catch(function (error) { window.alert(error.message); })
      .finally(function () {
        busy = false;
        document.body.style.cursor = "";
      });
  }

  function control(element) { return element.closest("[data-tag]"); }

  document.addEventListener("input", function (e) {
    if (e.target.name) changed.add(e.target.name);
  });
  document.addEventListener("change", function (e) {
    if (!e.target.name) return;
    changed.add(e.target.name);
    if (e.target.type === "radio" && e.target.checked && e.target.dataset.group === undefined) {
      // The other radio buttons of the page were unchecked with it.
      for (const other of page().querySelectorAll("input[type=radio]")) changed.add(other.name);
    }
    const owner = control(e.target);
    if (e.target.dataset.ev === "change" && owner) post(owner.dataset.tag);
  });
  document.addEventListener("click", function (e) {
    // A control's own element: a navigator button, a link in a grid.
    const own = e.target.closest("[data-cmd]");
    if (own) {
      e.preventDefault();
      const owner = control(own);
      if (owner && !own.disabled) post(owner.dataset.tag, own.dataset.cmd, own.dataset.val);
      return;
    }
    const target = e.target.closest("[data-ev=click]");
    if (!target || target.disabled) return;
    const owner = control(target);
    if (!owner) return;
    // A check box posts after its change has been noted.
    window.setTimeout(function () { post(owner.dataset.tag); }, 0);
  });
  document.addEventListener("DOMContentLoaded", function () {
    apply(JSON.parse(document.body.dataset.state || "{}"));
  });
})();
