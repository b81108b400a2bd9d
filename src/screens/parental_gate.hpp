// The parental gate over the menu: a multiplication for an adult, then the language choice.
#pragma once

#include "ui/easing.hpp"
#include "ui/par_button.hpp"

namespace blokkelo {

// What lies under the gate and holds still while it is open, told when the gate opens and when
// it has closed: the menu's builder is one. The gate knows nothing else of what it covers.
class under_gate {
public:
    virtual void gate_opened() = 0;
    virtual void gate_closed() = 0;

protected:
    ~under_gate() = default;
};

// Asks getal1 x getal2 and offers the answer among three wrong values on four buttons. A wrong
// tap replaces the question; the right one turns the gate into five language buttons. There is
// no other way out. Timer 1 makes the answer buttons; timer 2 replaces the question.
class parental_gate : public entity, public pop_in {
    BLOKKELO_KIND(parental_gate)
public:
    void on_create() override;
    void on_destroy() override;
    void update() override;
    void on_timer(int timer) override;
    void draw() override;
    void write_fields(nlohmann::json& fields) const override;

    // The right tap: the question's buttons give way to the language choice.
    void answered();

    int getal1 = 0;
    int getal2 = 0;
    int antwoord = 0;   // getal1 x getal2
    int antwoord1 = 0;  // getal1 x (getal2 + 1)
    int antwoord2 = 0;  // getal1 x (getal2 - 1)
    int antwoord3 = 0;  // (getal1 + 1) x getal2
    int tekst = 0;      // 0 the question, 1 the language choice

private:
    void new_question();
};

// One offered value. Its place follows the gate and its number among the answer buttons.
class antwoord_gate : public par_button {
    BLOKKELO_KIND(antwoord_gate)
public:
    antwoord_gate();
    void on_create() override;
    void handle_button_click() override;
    void draw() override;
    void write_fields(nlohmann::json& fields) const override;

    int idd = 0;     // the value offered
    int number = 0;  // 1 to 4, left to right
};

// One language's flag: idd 1 to 5 stands for language idd - 1.
class select_taal : public par_button {
    BLOKKELO_KIND(select_taal)
public:
    select_taal();
    void on_create() override;
    void handle_button_click() override;
    void draw() override;
    void write_fields(nlohmann::json& fields) const override;

    int idd = 0;
};

}  // namespace blokkelo
