/* The yardstick of the benchmarks: the deterministic series of zentrax-batch
 * (codes 0, 1, 3, 4, 5, 6, 20, 21 with the chooser's defaults) written as a
 * plain C11 loop, from the equations alone: the same surface, the same
 * Beeman step, the same precisions and the same order of every rounding, so
 * that its rows are bit for bit those of zentrax-batch. Nothing clever: the
 * arrays have their z components, every division is made where the formula
 * has it, and the bond lengths are recomputed after each step.
 *
 * As a program, `c_reference_loop CODE` prints the series as zentrax-batch
 * does (same CSV), and `c_reference_loop --help` prints a usage line: the
 * start-up that zentrax-batch is measured against. Built with
 * C_REFERENCE_LIBRARY defined it has no main and the benchmarks call
 * the procedures declared below (they repeat these declarations, with the
 * series record left incomplete).
 */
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

struct c_reference_series {
    int code, count, index;
    /* surface */
    double d_ab, d_bc, k_dir, k_ind, rho_ab, rho_bc, rho_ac;
    float s_ab, s_bc;
    /* collision */
    double energy, impact, m_a, m_b, m_c;
    float mu[2];
    double time_scale;
    /* clock */
    float dt, dt_sixth, budget;
    float reactive_count;
    /* trajectory */
    float q[2][3], v[2][3], a[2][3];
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
    s->dv_ab = 2.0 * s->d_ab * (1.0 - e_ab) * e_ab - s->s_ab * s->k_ind * e_ind;
    s->dv_bc = 2.0 * s->d_bc * (1.0 - e_bc) * e_bc - s->s_bc * s->k_ind * e_ind;
    s->dv_ac = -s->k_dir * e_ac;
}

static float energy_at(const struct c_reference_series* s, double r_ab, double r_bc, double r_ac) {
    double e_ab = exp(s->rho_ab - r_ab);
    double e_bc = exp(s->rho_bc - r_bc);
    double e_ac = exp(s->rho_ac - r_ac);
    double e_ind = exp(s->rho_ac - s->s_ab * r_ab - s->s_bc * r_bc);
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
        if (s->code < 19) {
            s->q[0][1] = 0.0f;
            s->q[1][1] = 0.0f;
        }
        x1 = s->q[0][0]; y1 = s->q[0][1];
        x2 = s->q[1][0]; y2 = s->q[1][1];
        xs = x1 + x2; ys = y1 + y2;
        s->r_ab = sqrt(x1 * x1 + y1 * y1);
        s->r_bc = sqrt(x2 * x2 + y2 * y2);
        s->r_ac = sqrt(xs * xs + ys * ys);
        derivatives(s, s->r_ab, s->r_bc, s->r_ac);
        g1x = (float)(s->dv_ab * x1 / s->r_ab + s->dv_ac * xs / s->r_ac);
        g1y = (float)(s->dv_ab * y1 / s->r_ab + s->dv_ac * ys / s->r_ac);
        g2x = (float)(s->dv_bc * x2 / s->r_bc + s->dv_ac * xs / s->r_ac);
        g2y = (float)(s->dv_bc * y2 / s->r_bc + s->dv_ac * ys / s->r_ac);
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
        double x1 = s->q[0][0], y1 = s->q[0][1];
        double r = sqrt(x1 * x1 + y1 * y1);
        double e;
        float f, fx, fy;
        int k;
        s->r_ab = r;
        e = exp(2.0 - r);
        f = (float)(-2.0 * 10.0 * (1.0 - e) * e);
        fx = (float)(f * x1 / r);
        fy = (float)(f * y1 / r);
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
            s->v_half[i][k] = s->v[i][k] + dt_sixth * (4.0f * (double)s->a[i][k] - s->a_old[i][k]);
            s->q[i][k] = (float)(s->q[i][k] + dt * s->v_half[i][k]);
            s->a_old[i][k] = s->a[i][k];
        }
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
    switch (s->code) {
    case 1: return trunc((double)j * s->dt / s->dt) > s->budget;
    case 4: case 7: case 8: case 21: case 22: return 0;
    default: return s->r_ab > 13.0;
    }
}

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
    for (j = 1; j <= budget; ++j) {
        s->previous_time = s->time;
        s->time += s->dt;
        beeman(s, s->dt, s->dt_sixth);
        s->steps = j;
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
int main(int argc, char** argv) {
    struct c_reference_series* s;
    struct c_reference_row row;
    int i;
    if (argc != 2 || strcmp(argv[1], "--help") == 0) {
        fputs("usage: c_reference_loop CODE (0, 1, 3, 4, 5, 6, 20 or 21)\n", stdout);
        return argc == 2 ? 0 : 2;
    }
    s = c_reference_new(atoi(argv[1]));
    if (s == NULL) {
        fputs("c_reference_loop: not a deterministic case code\n", stderr);
        return 2;
    }
    fputs("trajectory,energy,impact_parameter,mass_a,start_r_ab,start_r_bc,steps,final_r_ab,final_r_bc,reactive\n",
          stdout);
    for (i = 0; i < s->count; ++i) {
        c_reference_prepare_trajectory(s);
        c_reference_integrate(s);
        c_reference_finish(s, &row);
        printf("%d,%.9g,%.9g,%.9g,%.9g,%.9g,%d,%.9g,%.9g,%d\n", row.trajectory, row.energy, row.impact_parameter,
               row.mass_a, row.start_r_ab, row.start_r_bc, row.steps, row.final_r_ab, row.final_r_bc, row.reactive);
    }
    printf("reactive_count,%.9g,of,%d\n", s->reactive_count, s->count);
    return fflush(stdout) == 0 ? 0 : 1;
}
#endif
