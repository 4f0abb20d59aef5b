// The yearly ceilings and employee rates of the payroll contributions.
#pragma once

namespace korvan {

struct PayrollRates {
    int year;
    double cppMax;  // contributory earnings: the ceiling less the basic exemption
    double qppMax;
    double cppRate;
    double qppRate;
    double eiMax;
    double eiMaxQuebec;
    double eiRate;
    double eiRateQuebec;
    double qpipMax;
    double qpipRate;
    double ympe;  // the second contribution is due on earnings between these two ceilings
    double yampe;
};

// A year that the table lacks gets the latest rates.
const PayrollRates& GetPayrollRates(int year);

}  // namespace korvan
