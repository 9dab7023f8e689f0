-- Per-user switches of the trip closing, by company. PERMITE_AUTORIZAR_SEGURO 1: the user may
-- authorise a CT-e's insurance whose cargo value exceeds the policy limit.
CREATE TABLE ZORVA_VEN.PARAMETROS_USUARIO_FECHAM_VIA (
    USUARIO                   VARCHAR2(30) NOT NULL,
    CODIGO_EMPRESA            NUMBER(4) NOT NULL,
    PERMITE_AUTORIZAR_SEGURO  NUMBER(1),
    PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);
