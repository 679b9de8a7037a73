/* The yardstick of the benchmarks: the deterministic series of zentrax-batch
 * (codes 0, 1, 3, 4, 5, 6, 20, 21 with the chooser's defaults) written as a
 * plain C11 loop, from the equations alone: the same surface, the same
 * Beeman step, the same precisions and the same order of every rounding, so
 * that its rows are bit for bit those of zentrax-batch. Nothing clever: the
 * arrays have their z components, every division is made where the formula
 * has it, and the bond lengths are recomputed after each step.
 *
 * As a program, `c_reference_loop CODE` prints the series byte for byte as
 * zentrax-batch does (the same CSV: lengths in Angstrom, every measured
 * number the shortest text of its float, made in whole numbers as cheaply
 * as the program makes it), and `c_reference_loop --help` prints a usage
 * line: the start-up that zentrax-batch is measured against. Built with
 * C_REFERENCE_LIBRARY defined it has no main and the benchmarks call
 * the procedures declared below (they repeat these declarations, with the
 * series record left incomplete).
 */
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct c_reference_row {
    int trajectory;
    double energy, impact_parameter, mass_a, start_r_ab, start_r_bc;
    int steps;
    double final_r_ab, final_r_bc;
    int reactive;
};

/* The width of each field is part of the result: storing into a float rounds, and a field made
   double, or the reverse, would change the last bits of the rows. The record holds no pointers. */
struct c_reference_series {
    int code, count, index;
    /* surface */
    double d_ab, d_bc, k_dir, k_ind, rho_ab, rho_bc, rho_ac;
    float s_ab, s_bc;
    /* collision */
    double energy, impact, m_a, m_b, m_c;
    /* Reduced masses of the two bonds, A-B first, kept in single precision although the masses are
       double. */
    float mu[2];
    double time_scale;
    /* clock */
    float dt, dt_sixth, budget;
    float reactive_count;
    /* trajectory */
    float q[2][3], v[2][3], a[2][3];
    /* These two stay in double between the halves of a Beeman step, while q, v and a are rounded
       to float at each store. */
    double a_old[2][3], v_half[2][3];
    double time, previous_time;
    double r_ab, r_bc, r_ac, dv_ab, dv_bc, dv_ac;
    double start_r_ab, start_r_bc;
    int steps;
};

struct c_reference_series* c_reference_new(int code);
void c_reference_free(struct c_reference_series* s);
struct c_reference_series* c_reference_copy(const struct c_reference_series* s);
void c_reference_prepare_trajectory(struct c_reference_series* s);
void c_reference_integrate(struct c_reference_series* s);
void c_reference_finish(struct c_reference_series* s, struct c_reference_row* row);
int c_reference_count(const struct c_reference_series* s);

static void derivatives(struct c_reference_series* s, double r_ab, double r_bc, double r_ac) {
    double e_ab = exp(s->rho_ab - r_ab);
    double e_bc = exp(s->rho_bc - r_bc);
    double e_ac = exp(s->rho_ac - r_ac);
    double e_ind = exp(s->rho_ac - s->s_ab * r_ab - s->s_bc * r_bc);
    /* Slope of the Morse term d(1 - e)^2 plus that of the exponential in both bonds. The Morse
       part is zero at r = rho, where e is 1. The slopes are left in the series for accelerations
       to read. */
    s->dv_ab = 2.0 * s->d_ab * (1.0 - e_ab) * e_ab - s->s_ab * s->k_ind * e_ind;
    s->dv_bc = 2.0 * s->d_bc * (1.0 - e_bc) * e_bc - s->s_bc * s->k_ind * e_ind;
    s->dv_ac = -s->k_dir * e_ac;
}

static float energy_at(const struct c_reference_series* s, double r_ab, double r_bc, double r_ac) {
    double e_ab = exp(s->rho_ab - r_ab);
    double e_bc = exp(s->rho_bc - r_bc);
    double e_ac = exp(s->rho_ac - r_ac);
    double e_ind = exp(s->rho_ac - s->s_ab * r_ab - s->s_bc * r_bc);
    /* Each term is added in double and the sum rounded to float before the next one; a single
       expression would round once and could differ in the last bit. Subtracting d_ab puts the zero
       at A far away with B-C at rest length: 30 + 0 - 30. */
    float e = (float)(s->d_ab * (1.0 - e_ab) * (1.0 - e_ab));
    e = (float)(e + s->d_bc * (1.0 - e_bc) * (1.0 - e_bc));
    e = (float)(e + s->k_dir * e_ac);
    e = (float)(e + s->k_ind * e_ind - s->d_ab);
    return e;
}

static void accelerations(struct c_reference_series* s) {
    if (s->code >= 2) {
        double x1, y1, x2, y2, xs, ys, share_ab, share_bc;
        float g1x, g1y, g2x, g2y, f1x, f1y, f2x, f2y;
        /* Codes below 19 are collinear, so the y components are cleared before every evaluation of
           the forces. */
        if (s->code < 19) {
            s->q[0][1] = 0.0f;
            s->q[1][1] = 0.0f;
        }
        x1 = s->q[0][0]; y1 = s->q[0][1];
        x2 = s->q[1][0]; y2 = s->q[1][1];
        /* q holds the bond vectors A-B and B-C, so their sum is the vector from A to C. */
        xs = x1 + x2; ys = y1 + y2;
        s->r_ab = sqrt(x1 * x1 + y1 * y1);
        s->r_bc = sqrt(x2 * x2 + y2 * y2);
        s->r_ac = sqrt(xs * xs + ys * ys);
        derivatives(s, s->r_ab, s->r_bc, s->r_ac);
        /* Chain rule: each bond's slope along its unit vector, plus the A-C slope, which appears
           in both gradients because r_ac depends on both bonds. */
        g1x = (float)(s->dv_ab * x1 / s->r_ab + s->dv_ac * xs / s->r_ac);
        g1y = (float)(s->dv_ab * y1 / s->r_ab + s->dv_ac * ys / s->r_ac);
        g2x = (float)(s->dv_bc * x2 / s->r_bc + s->dv_ac * xs / s->r_ac);
        g2y = (float)(s->dv_bc * y2 / s->r_bc + s->dv_ac * ys / s->r_ac);
        /* The bonds share atom B, so a force on one also moves the other. With masses 1, 19 and 1
           the reduced mass is 0.95 and the share 0.95 / 19 = 0.05. */
        share_ab = s->mu[0] / s->m_b;
        share_bc = s->mu[1] / s->m_b;
        f1x = (float)(share_ab * g2x - g1x);
        f1y = (float)(share_ab * g2y - g1y);
        f2x = (float)(share_bc * g1x - g2x);
        f2y = (float)(share_bc * g1y - g2y);
        s->a[0][0] = (float)((double)f1x / s->mu[0]);
        s->a[0][1] = (float)((double)f1y / s->mu[0]);
        s->a[0][2] = (float)(0.0 / s->mu[0]);
        s->a[1][0] = (float)((double)f2x / s->mu[1]);
        s->a[1][1] = (float)((double)f2y / s->mu[1]);
        s->a[1][2] = (float)(0.0 / s->mu[1]);
    } else {
        /* Codes 0 and 1 move one body around a fixed centre, in a Morse well of depth 10 with its
           minimum at r = 2. Only q[0] moves. */
        double x1 = s->q[0][0], y1 = s->q[0][1];
        double r = sqrt(x1 * x1 + y1 * y1);
        double e;
        float f, fx, fy;
        int k;
        s->r_ab = r;
        e = exp(2.0 - r);
        /* Negative slope of the well: zero at r = 2, where e = 1, and negative beyond it, which
           pulls the body inwards. */
        f = (float)(-2.0 * 10.0 * (1.0 - e) * e);
        fx = (float)(f * x1 / r);
        fy = (float)(f * y1 / r);
        /* Held at zero so that r_bc stays 0 and the test on it in should_end cannot end these
           trajectories. */
        for (k = 0; k < 3; ++k) s->q[1][k] = 0.0f;
        s->a[0][0] = (float)((double)fx / s->mu[0]);
        s->a[0][1] = (float)((double)fy / s->mu[0]);
        s->a[0][2] = (float)(0.0 / s->mu[0]);
        for (k = 0; k < 3; ++k) s->a[1][k] = (float)(0.0 / s->mu[1]);
    }
}

static void beeman(struct c_reference_series* s, float dt, float dt_sixth) {
    int i, k;
    for (i = 0; i < 2; ++i)
        for (k = 0; k < 3; ++k) {
            /* On the first step both accelerations are still zero from the preparation, so v_half
               is just v and the forces enter only in the second half. */
            s->v_half[i][k] = s->v[i][k] + dt_sixth * (4.0f * (double)s->a[i][k] - s->a_old[i][k]);
            s->q[i][k] = (float)(s->q[i][k] + dt * s->v_half[i][k]);
            /* Has to be saved here, before accelerations overwrites a; the second half needs the
               old and the new value. */
            s->a_old[i][k] = s->a[i][k];
        }
    /* Called once all positions have advanced, since the force on each bond depends on both. */
    accelerations(s);
    for (i = 0; i < 2; ++i)
        for (k = 0; k < 3; ++k)
            s->v[i][k] = (float)(s->v_half[i][k] + dt_sixth * (2.0f * (double)s->a[i][k] + s->a_old[i][k]));
}

static void bond_lengths(struct c_reference_series* s) {
    double x1 = s->q[0][0], y1 = s->q[0][1];
    double x2 = s->q[1][0], y2 = s->q[1][1];
    s->r_ab = sqrt(x1 * x1 + y1 * y1);
    s->r_bc = sqrt(x2 * x2 + y2 * y2);
}

static int should_end(const struct c_reference_series* s, int j) {
    if (s->r_ab > 20.0) return 1;
    if (s->r_bc > 20.0) return 1;
    /* The limit of 20 holds for every code; the tighter one of 13 applies only to the default
       branch. Case 4 cannot use it, as its fifth trajectory already starts at 14 and would end
       after one step. */
    switch (s->code) {
    case 1: return trunc((double)j * s->dt / s->dt) > s->budget;
    case 4: case 7: case 8: case 21: case 22: return 0;
    default: return s->r_ab > 13.0;
    }
}

/* Solves d_bc(1 - e)^2 = vibrational for the outer turning point and goes the given fraction of
   the way there from rho_bc. The energy must be at least 0 and below d_bc, or the logarithm has no
   finite value. For 7.25 of 30 and fraction 1: 2 - ln(1 - 0.4916) = 2.68. */
static double toward_turning_point(const struct c_reference_series* s, double fraction, double vibrational) {
    return s->rho_bc - fraction * log(1.0 - sqrt(vibrational / s->d_bc));
}

static int start_series(struct c_reference_series* s, int code) {
    double mu_a_bc;
    memset(s, 0, sizeof *s);
    if (!(code == 0 || code == 1 || (code >= 3 && code <= 6) || code == 20 || code == 21)) return 0;
    s->code = code;
    s->d_ab = s->d_bc = 30.0;
    s->k_dir = s->k_ind = 30.0;
    s->rho_ab = s->rho_bc = 2.0;
    s->rho_ac = 5.0;
    s->s_bc = (float)exp(0.5 - 50 / 100.0);
    s->s_ab = (float)(1.0 / s->s_bc);
    s->m_a = 1.0; s->m_b = 19.0; s->m_c = 1.0;
    s->mu[0] = (float)(s->m_a * s->m_b / (s->m_a + s->m_b));
    s->mu[1] = (float)(s->m_b * s->m_c / (s->m_b + s->m_c));
    s->energy = code <= 1 ? 18.0 : code <= 8 ? 16.0 : 20.0;
    s->impact = 0.0;
    s->time_scale = 1.0;
    s->count = code == 0 ? 70 : code == 3 ? 10 : 12;
    if (code == 0) s->energy = 0.5 * s->mu[0] * 4.0f * 4.0f; /* the relative motion at the launch speed 4 */
    if (code == 3) s->energy = 13.5;
    if (code == 5) s->energy = 14.5;
    s->budget = (float)((code == 1 ? 150000.0 : 50000.0) / s->time_scale);
    mu_a_bc = 1.0 / (1.0 / s->m_a + 1.0 / (s->m_b + s->m_c));
    s->dt = (float)(s->time_scale * 0.0115f / 10.0 * sqrt((mu_a_bc + s->mu[1]) / 3.0));
    s->dt_sixth = (float)(s->dt / 6.0);
    s->index = 1;
    s->reactive_count = 0.0f;
    return 1;
}

/* The caller owns the result and releases it with c_reference_free. NULL means a refused code or
   no memory. */
struct c_reference_series* c_reference_new(int code) {
    struct c_reference_series* s = malloc(sizeof *s);
    if (s != NULL && !start_series(s, code)) {
        free(s);
        s = NULL;
    }
    return s;
}

void c_reference_free(struct c_reference_series* s) { free(s); }

int c_reference_count(const struct c_reference_series* s) { return s->count; }

struct c_reference_series* c_reference_copy(const struct c_reference_series* s) {
    struct c_reference_series* copy = malloc(sizeof *copy);
    /* Plain assignment copies the whole state, since nothing in the record points elsewhere. */
    if (copy != NULL) *copy = *s;
    return copy;
}

void c_reference_prepare_trajectory(struct c_reference_series* s) {
    int n = s->index, i, k;
    double x1, y1, x2, y2;
    float e = 0.0f;
    for (i = 0; i < 2; ++i)
        for (k = 0; k < 3; ++k) {
            s->q[i][k] = s->v[i][k] = s->a[i][k] = 0.0f;
            s->a_old[i][k] = 0.0;
        }
    s->q[0][0] = 10.0f;
    s->r_bc = 0.0;
    s->time = s->previous_time = 0.0;
    switch (s->code) {
    case 0:
        s->q[0][1] = n <= 10 ? (float)(n - 5.5) : (float)((float)((n - 40) * 6.5f) / 30.0f);
        s->v[0][0] = -4.0f;
        s->impact = 0.5 * s->q[0][1];
        break;
    case 1: {
        double r, w;
        s->q[0][0] = 4.0f;
        s->q[0][1] = 0.0f;
        s->energy = (n - 1) * 0.5 - 3.0;
        r = sqrt((double)s->q[0][0] * s->q[0][0] + (double)s->q[0][1] * s->q[0][1]);
        w = exp(2.0 - r);
        e = (float)(10.0 * (1.0 - w) * (1.0 - w) - 10.0);
        s->v[0][1] = (float)(-sqrt(2.0 * fabs(s->energy - e) / s->mu[0]));
        break;
    }
    case 3:
        s->energy += 0.05f;
        s->q[0][0] = 11.5f;
        s->q[1][0] = (float)toward_turning_point(s, 0.9f, 0.1f * s->energy);
        s->q[1][1] = 0.0f;
        break;
    case 4:
        s->q[1][0] = 2.5f;
        s->q[0][0] = (float)(n + 9);
        break;
    case 5:
        s->q[0][0] = 11.0f;
        s->q[1][0] = (float)toward_turning_point(s, 1.0, (double)(n - 1) / s->count * s->energy);
        s->q[1][1] = 0.0f;
        break;
    case 6:
        s->q[1][0] = 2.6f;
        if (n > 1) {
            s->m_a += 1.0;
            s->mu[0] = (float)(s->m_a * s->m_b / (s->m_a + s->m_b));
        }
        break;
    case 20:
        s->q[1][0] = 2.2f;
        s->q[0][1] = (float)(0.25f * n);
        s->impact = 0.5 * s->q[0][1];
        break;
    case 21: {
        double theta = (n - 1) / 5.0;
        s->impact = 0.625;
        s->q[0][1] = 1.25f;
        s->q[1][0] = (float)(2.2f * cos(theta));
        s->q[1][1] = (float)(-2.2f * sin(theta));
        break;
    }
    }
    x1 = s->q[0][0]; y1 = s->q[0][1];
    x2 = s->q[1][0]; y2 = s->q[1][1];
    s->r_bc = sqrt(x2 * x2 + y2 * y2);
    s->start_r_bc = s->r_bc;
    s->r_ab = sqrt(x1 * x1 + y1 * y1);
    s->start_r_ab = s->r_ab;
    s->r_ac = s->r_ab + s->r_bc;
    /* off the line A-C is the length of q1 + q2: the potential of the atoms where they are */
    if (s->code >= 19) s->r_ac = sqrt((x1 + x2) * (x1 + x2) + (y1 + y2) * (y1 + y2));
    e = 0.0f;
    if (s->code == 1) {
        double w = exp(2.0 - s->r_ab);
        e = (float)(10.0 * (1.0 - w) * (1.0 - w) - 10.0);
        /* a start above E (the first trajectory) carries V + |E - V| */
        if (s->energy < e) s->energy = e + 0.5 * s->mu[0] * (double)s->v[0][1] * s->v[0][1];
    } else if (s->code >= 2) {
        e = energy_at(s, s->r_ab, s->r_bc, s->r_ac);
    }
    if (s->code >= 2)
        s->v[0][0] = (float)(-sqrt(fabs(2.0 * (s->energy - e)) * (1.0 / s->m_a + 1.0 / (s->m_b + s->m_c))));
}

void c_reference_integrate(struct c_reference_series* s) {
    int budget = (int)s->budget, j;
    s->steps = 0;
    /* Counting from 1 makes steps the number of steps taken, equal to the budget when no ending
       condition is met. */
    for (j = 1; j <= budget; ++j) {
        s->previous_time = s->time;
        s->time += s->dt;
        beeman(s, s->dt, s->dt_sixth);
        s->steps = j;
        /* should_end reads these lengths, so they have to be those of the new positions. */
        bond_lengths(s);
        if (should_end(s, j)) break;
    }
}

void c_reference_finish(struct c_reference_series* s, struct c_reference_row* row) {
    double x1 = s->q[0][0], y1 = s->q[0][1];
    row->trajectory = s->index;
    row->energy = s->energy;
    row->impact_parameter = s->impact;
    row->mass_a = s->m_a;
    row->start_r_ab = s->start_r_ab;
    row->start_r_bc = s->start_r_bc;
    row->steps = s->steps;
    row->final_r_bc = s->r_bc;
    s->r_ab = sqrt(x1 * x1 + y1 * y1);
    row->final_r_ab = s->r_ab;
    row->reactive = s->r_ab < 5.0;
    if (row->reactive) s->reactive_count = (float)(s->reactive_count + 1.0);
    s->index += 1;
}

#ifndef C_REFERENCE_LIBRARY
/* ---- numbers as the CSV writes them ---------------------------------------
 * The shortest decimal that reads back as the same value, laid out as %g
 * lays out six digits (an exponent below 1e-4 and from 1e6 up, at least two
 * exponent digits) but with no more digits than that: "20", "13.55",
 * "0.0001", "1e-05", "1.048576e+06". The floats of a series (2^-7 to 2^24)
 * have their digits from whole-number arithmetic alone, as cheap as the
 * program's own conversion; for any other value one correctly rounded text
 * of all the digits it can need is made, and the shorter ones are rounded
 * from it and read back until the shortest that still names the value is
 * found. */

/* The digits of `text` ("d.ddde+XX", `count` digits) and its exponent. */
static int digits_of(const char* text, int count, char* digits) {
    int i, n = 0;
    for (i = 0; n < count; ++i)
        if (text[i] != '.') digits[n++] = text[i];
    return atoi(text + i + 1);
}

/* Adds one in the last of `count` digits; true when it carries out (9.99 to 10.0). */
static int add_one(char* digits, int count) {
    int i;
    for (i = count - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            digits[i] += 1;
            return 0;
        }
        digits[i] = '0';
    }
    digits[0] = '1';
    return 1;
}

/* `count` digits and exponent, in the form strtod reads. */
static void exponent_text(const char* digits, int count, int exponent, char* text) {
    int n = 0, i;
    text[n++] = digits[0];
    text[n++] = '.';
    for (i = 1; i < count; ++i) text[n++] = digits[i];
    sprintf(text + n, "e%d", exponent);
}

static int reads_back(const char* digits, int count, int exponent, double value, int as_float) {
    char text[40];
    exponent_text(digits, count, exponent, text);
    return as_float ? strtof(text, NULL) == (float)value : strtod(text, NULL) == value;
}

/* `all` digits of the positive `value` rounded to `count` (correctly: a tie
 * in the long text is settled by printing the value again). */
static int rounded_digits(double value, const char* all, int all_count, int all_exponent, int count, char* digits) {
    int i, up, exponent = all_exponent;
    if (count == all_count) {
        memcpy(digits, all, (size_t)count);
        return exponent;
    }
    memcpy(digits, all, (size_t)count);
    up = all[count] > '5';
    if (all[count] == '5') {
        up = 0;
        for (i = count + 1; i < all_count; ++i) up = up || all[i] != '0';
        if (!up) {
            char text[40];
            snprintf(text, sizeof text, "%.*e", count - 1, value);
            return digits_of(text, count, digits);
        }
    }
    if (up && add_one(digits, count)) exponent += 1;
    return exponent;
}

/* The fewest digits that read back as the positive `value`; their count. Next
 * to a power of two the values below are closer together, and the nearest
 * text of a length may fall outside while the next one up is inside. */
static int shortest_digits(double value, int as_float, char* digits, int* exponent) {
    const int all_count = as_float ? 9 : 17;
    char all[20], text[40];
    int low = 1, high = all_count, e, m;
    const int power_of_two = frexp(value, &e) == 0.5;
    snprintf(text, sizeof text, "%.*e", all_count - 1, value);
    *exponent = digits_of(text, all_count, all);
    memcpy(digits, all, (size_t)all_count);
    while (low < high) {
        char candidate[20];
        int x;
        m = (low + high) / 2;
        x = rounded_digits(value, all, all_count, *exponent, m, candidate);
        if (!reads_back(candidate, m, x, value, as_float) && power_of_two) x += add_one(candidate, m);
        if (reads_back(candidate, m, x, value, as_float)) {
            high = m;
            memcpy(digits, candidate, (size_t)m);
            e = x;
        } else {
            low = m + 1;
        }
    }
    if (high == all_count) e = *exponent;
    *exponent = e;
    while (high > 1 && digits[high - 1] == '0') --high;
    return high;
}


/* The same for a float from 2^-7 up to 2^24, the lengths, energies and
 * masses of a series, in whole numbers alone: the value is m 2^k, the texts
 * that read back as it lie between the midpoints to its neighbours, and of
 * the decimals of that interval the one with the fewest digits (the nearest
 * to the value, a tie to the even one) is taken. False outside that range. */
static int shortest_float_digits_fast(float value, char* digits, int* count, int* exponent) {
    static const unsigned long long tens[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
                                              10000000ull, 100000000ull, 1000000000ull, 10000000000ull,
                                              100000000000ull, 1000000000000ull};
    int e, k, j, scale, t = 0, n = 0, i;
    const unsigned long long m = (unsigned long long)ldexpf(frexpf(value, &e), 24);
    unsigned long long s, low, high, q, rem, mid, c, p = 1, first, last;
    char reversed[24];
    const int even = m % 2 == 0;
    k = e - 24;
    if (k < -30 || k > 0) return 0;
    scale = (-k * 30103 + 99999) / 100000 + 1; /* 10^scale is at least ten times 2^-k */
    s = tens[scale];
    j = 2 - k;
    /* four times the value and the midpoints, in units of 2^(k-2) */
    low = (4 * m - (m == (1ull << 23) ? 1 : 2)) * s;
    high = (4 * m + 2) * s;
    q = (4 * m * s) >> j;
    rem = (4 * m * s) & ((1ull << j) - 1);
    first = (low + (1ull << j) - 1) >> j;
    if (!even && (low & ((1ull << j) - 1)) == 0) first += 1;
    last = high >> j;
    if (!even && (high & ((1ull << j) - 1)) == 0) last -= 1;
    if (first > last) return 0;
    while (t < 12 && last / (p * 10) >= (first + p * 10 - 1) / (p * 10)) {
        p *= 10;
        t += 1;
    }
    if (p == 1) {
        const unsigned long long half = 1ull << (j - 1);
        c = q + (rem > half || (rem == half && q % 2 == 1));
    } else {
        mid = q / p * p + p / 2;
        c = q / p;
        if (q > mid || (q == mid && rem != 0) || (q == mid && c % 2 == 1)) c += 1;
    }
    if (c < (first + p - 1) / p) c = (first + p - 1) / p;
    if (c > last / p) c = last / p;
    while (c % 10 == 0) {
        c /= 10;
        t += 1;
    }
    do {
        reversed[n++] = (char)('0' + c % 10);
        c /= 10;
    } while (c != 0);
    for (i = 0; i < n; ++i) digits[i] = reversed[n - 1 - i];
    *count = n;
    *exponent = t - scale + n - 1;
    return 1;
}

/* Writes `count` digits with decimal exponent `exponent` as %g would; the length. */
static int laid_out(const char* digits, int count, int exponent, char* out) {
    int n = 0, i;
    if (exponent < -4 || exponent >= 6) {
        out[n++] = digits[0];
        if (count > 1) out[n++] = '.';
        for (i = 1; i < count; ++i) out[n++] = digits[i];
        return n + sprintf(out + n, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    }
    if (exponent < 0) {
        out[n++] = '0';
        out[n++] = '.';
        for (i = -1; i > exponent; --i) out[n++] = '0';
        for (i = 0; i < count; ++i) out[n++] = digits[i];
        return n;
    }
    for (i = 0; i <= exponent; ++i) out[n++] = i < count ? digits[i] : '0';
    if (count > exponent + 1) out[n++] = '.';
    for (i = exponent + 1; i < count; ++i) out[n++] = digits[i];
    return n;
}

/* A measured number as the CSV writes it: the shortest text of the same
 * 32-bit float, zero as "0" whatever its sign, and a value a float cannot
 * hold (or too small for a normal float) as the shortest text of the double. */
static int measured_text(double value, char* out) {
    char digits[20];
    int count, exponent, n = 0;
    const double magnitude = fabs(value);
    if (value == 0.0) return sprintf(out, "0");
    if (isnan(value)) return sprintf(out, signbit(value) ? "-nan" : "nan");
    if (isinf(value)) return sprintf(out, value < 0 ? "-inf" : "inf");
    if (value < 0) out[n++] = '-';
    if (magnitude <= FLT_MAX && magnitude >= FLT_MIN) {
        if (!shortest_float_digits_fast((float)magnitude, digits, &count, &exponent))
            count = shortest_digits((float)magnitude, 1, digits, &exponent);
    } else {
        count = shortest_digits(magnitude, 0, digits, &exponent);
    }
    return n + laid_out(digits, count, exponent, out + n);
}

/* A length of the program's reduced unit in Angstrom. */
static double angstrom(double reduced) { return reduced * 0.5; }

/* One row of the CSV, as zentrax-batch writes it; the length. */
static int row_text(const struct c_reference_row* row, char* out) {
    int n = sprintf(out, "%d,", row->trajectory);
    n += measured_text(row->energy, out + n);
    out[n++] = ',';
    n += measured_text(row->impact_parameter, out + n);
    out[n++] = ',';
    n += measured_text(row->mass_a, out + n);
    out[n++] = ',';
    n += measured_text(angstrom(row->start_r_ab), out + n);
    out[n++] = ',';
    n += measured_text(angstrom(row->start_r_bc), out + n);
    n += sprintf(out + n, ",%d,", row->steps);
    n += measured_text(angstrom(row->final_r_ab), out + n);
    out[n++] = ',';
    n += measured_text(angstrom(row->final_r_bc), out + n);
    out[n++] = ',';
    out[n++] = row->reactive ? '1' : '0';
    out[n++] = '\n';
    return n;
}

int main(int argc, char** argv) {
    struct c_reference_series* s;
    struct c_reference_row row;
    char text[512];
    int i, n;
    if (argc != 2 || strcmp(argv[1], "--help") == 0) {
        fputs("usage: c_reference_loop CODE (0, 1, 3, 4, 5, 6, 20 or 21)\n", stdout);
        return argc == 2 ? 0 : 2;
    }
    s = c_reference_new(atoi(argv[1]));
    if (s == NULL) {
        fputs("c_reference_loop: not a deterministic case code\n", stderr);
        return 2;
    }
    fputs("trajectory,energy_kcal,impact_parameter_angstrom,mass_a_amu,start_r_ab_angstrom,start_r_bc_angstrom,steps,"
          "final_r_ab_angstrom,final_r_bc_angstrom,reactive\n",
          stdout);
    for (i = 0; i < s->count; ++i) {
        c_reference_prepare_trajectory(s);
        c_reference_integrate(s);
        c_reference_finish(s, &row);
        n = row_text(&row, text);
        fwrite(text, 1, (size_t)n, stdout);
    }
    fputs("reactive_count,", stdout);
    n = measured_text(s->reactive_count, text);
    fwrite(text, 1, (size_t)n, stdout);
    printf(",of,%d\n", s->count);
    return fflush(stdout) == 0 ? 0 : 1;
}
#endif
