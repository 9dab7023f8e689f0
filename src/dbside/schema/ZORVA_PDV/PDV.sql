-- Points of sale. ATIVO 1 active; MODO_INTEGRACAO 'ONLINE' when it works against the database;
-- TIPO_EMISSAO its current emission mode; FORMA_IMPRESSAO 'E' the manager prints on NFCE_IMPRESSORA,
-- 'P' the manager's print manager, 'L' this workstation prints a PDF. SAT_*: the SAT equipment.
CREATE TABLE ZORVA_PDV.PDV (
    SEQUENCIAL_PDV                NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA                NUMBER(4),
    ATIVO                         NUMBER(1),
    MODO_INTEGRACAO               VARCHAR2(10),
    TIPO_EMISSAO                  VARCHAR2(2),
    CONTINGENCIA_DATA             DATE,
    CONTINGENCIA_MOTIVO           VARCHAR2(256),
    CONTINGENCIA_FORMA            VARCHAR2(20),
    TIPO_EMISSAO_CONTINGENCIA     NUMBER(2),
    NFCE_IMPRESSORA               VARCHAR2(100),
    FORMA_IMPRESSAO               VARCHAR2(1),
    SERIE_NOTA                    VARCHAR2(3),
    SAT_SERIE                     VARCHAR2(10),
    SAT_PORTA                     VARCHAR2(10),
    SAT_IP                        VARCHAR2(100),
    SAT_VERSAO                    VARCHAR2(10),
    SAT_SIGN_AC                   VARCHAR2(400)
);
