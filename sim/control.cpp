// control.cpp -- from pilot or autopilot inputs to a thrust request per engine
#include "sim/trajectory.h"

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_mnw.h"

void update_rocket(int s, int mode, float duration)
{
    flt[s].rocket_mode = mode;
    flt[s].rocket_timeout = mnw.totl_time + duration;
}

void control_shape_commands(int s)
{
    flt_struct& f = flt[s];
    const veh_struct& v = veh[s];

    // Thruster pulse: applies for this step, lapses once its timeout has passed.
    switch (f.rocket_mode) {
    case ROCKET_FWD: f.YK_zdir = -1.0f; break;
    case ROCKET_AFT: f.YK_zdir = +1.0f; break;
    case ROCKET_RIGHT: f.YK_xdir = +1.0f; break;
    case ROCKET_LEFT: f.YK_xdir = -1.0f; break;
    case ROCKET_UP: f.YK_ydir = +1.0f; break;
    case ROCKET_DOWN: f.YK_ydir = -1.0f; break;
    default: break;
    }
    if (f.rocket_mode >= ROCKET_FWD && f.rocket_mode <= ROCKET_DOWN && f.rocket_timeout < mnw.totl_time) f.rocket_mode = 0;

    const float A = f.stab_aug_on ? 1.0f : 0.0f;
    const float bx = f.vxyz_spa[0], by = f.vxyz_spa[1], bz = f.vxyz_spa[2];

    const float des_P = f.YK_roll * v.targ_Pdeg;
    const float des_Q = f.YK_ptch * v.targ_Qdeg;
    const float des_R = f.YK_hdng * v.targ_Rdeg;
    const float des_vx = f.YK_xdir * v.targ_vx;
    const float des_vy = f.YK_ydir * v.targ_vy;
    const float des_vz = f.YK_zdir * v.targ_vz;
    // The throttle asks for a speed along the axis its engines push: ahead
    // for the main engines, astern for the reverse ones. Held ahead in
    // reverse, a ship above its commanded speed had the hold close the
    // reverse engines it needed to brake.
    const float thro_dir = f.in_reverse ? -1.0f : 1.0f;
    const float des_vzME = -thro_dir * f.FC_thro * v.targ_vzME;

    f.AS_roll = (des_P - f.Prad * R2D) * v.P_con * A;
    f.AS_ptch = (des_Q - f.Qrad * R2D) * v.Q_con * A;
    f.AS_hdng = (des_R - f.Rrad * R2D) * v.R_con * A;

    const float Dx = (A == 1.0f && f.V_msc < v.minv_vx) ? 1.0f : 0.0f;
    const float Dy = (A == 1.0f && f.V_msc < v.minv_vy) ? 1.0f : 0.0f;
    const float Dz = (A == 1.0f && f.V_msc < v.minv_vz) ? 1.0f : 0.0f;
    f.AS_xdir = (des_vx - bx) * v.vx_con * Dx;
    f.AS_ydir = (des_vy - by) * v.vy_con * Dy;
    f.AS_zdir = (des_vz - bz) * v.vz_con * Dz;

    f.AS_thro = -thro_dir * (des_vzME - bz) * v.vz_conME * A;

    f.FC_roll = fltlim(f.YK_roll + f.AS_roll, -1, 1);
    f.FC_ptch = fltlim(f.YK_ptch + f.AS_ptch, -1, 1);
    f.FC_hdng = fltlim(f.YK_hdng + f.AS_hdng, -1, 1);
    f.FC_xdir = fltlim(f.YK_xdir + f.AS_xdir, -1, 1);
    f.FC_ydir = fltlim(f.YK_ydir + f.AS_ydir, -1, 1);
    f.FC_zdir = fltlim(f.YK_zdir + f.AS_zdir, -1, 1);
    f.FC_thro = fltlim(f.YK_thro + f.AS_thro, 0, 1);

    // A NaN sum would slip through the clamp; a command that is not a number
    // is no command.
    float* fc[7] = {&f.FC_roll, &f.FC_ptch, &f.FC_hdng, &f.FC_xdir, &f.FC_ydir, &f.FC_zdir, &f.FC_thro};
    for (float* c : fc)
        if (!std::isfinite(*c)) *c = 0.0f;

    if (f.rocket_mode == ROCKET_AFT && f.FC_thro > 0) f.FC_thro = 0;
    if (f.FC_thro > 0 && f.FC_zdir > 0) f.FC_zdir = 0;
}

void control_engine_request(int s, int e, float* rx, float* ry, float* rz)
{
    const flt_struct& f = flt[s];
    const veh_struct& v = veh[s];
    const int dir = v.engn_dir[e];

    if (dir == 14) {
        *rx = *ry = 0;
        *rz = f.in_reverse ? 0.0f : -f.FC_thro;
        return;
    }
    if (dir == 15) {
        *rx = *ry = 0;
        *rz = f.in_reverse ? f.FC_thro : 0.0f;
        return;
    }

    const float fc[6] = {f.FC_roll, f.FC_ptch, f.FC_hdng, f.FC_xdir, f.FC_ydir, f.FC_zdir};
    float r[3];
    control_thruster_request(v, e, fc, r);
    *rx = r[0];
    *ry = r[1];
    *rz = r[2];
}

void control_thruster_request(const veh_struct& v, int e, const float* fc, float* r)
{
    const float roll = fc[0], ptch = fc[1], hdng = fc[2];
    const float k = v.eng_PQR_rat;
    const float ex = v.engn_xyz[e][0], ey = v.engn_xyz[e][1], ez = v.engn_xyz[e][2];
    r[0] = fltlim(fc[3] - hdng * k * signzero(ez) + roll * k * signzero(ey), -1, 1);
    r[1] = fltlim(fc[4] - ptch * k * signzero(ez) - roll * k * signzero(ex), -1, 1);
    r[2] = fltlim(fc[5] + ptch * k * signzero(ey) + hdng * k * signzero(ex), -1, 1);
    // A thruster only pushes the ways its nozzles point.
    for (int i = 0; i < 3; i++) {
        if (r[i] > 0 && !(v.engn_diruse[e][i] > 0.5f)) r[i] = 0;
        if (r[i] < 0 && !(v.engn_diruse[e][i] < -0.5f)) r[i] = 0;
    }
}
