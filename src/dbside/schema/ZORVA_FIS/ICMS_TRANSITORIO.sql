-- Shares of the interstate ICMS difference between the start and the end state, by year.
CREATE TABLE ZORVA_FIS.ICMS_TRANSITORIO (
    ANO_BASE               NUMBER(4) NOT NULL PRIMARY KEY,
    PERC_ALIQUOTA_ORIGEM   NUMBER(7,4),
    PERC_ALIQUOTA_DESTINO  NUMBER(7,4)
);
