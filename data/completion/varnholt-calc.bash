# SPDX-License-Identifier: MIT
# Bash completion of varnholt-calc: its commands, each command's options, the materials and
# the values of the options that take a name.

_varnholt_calc()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local commands="pipe table size fill batch line help"
    local materials="steel cast-iron asbestos-cement concrete-full concrete-partial plastic upvc"
    local global="--format --header --output-encoding --bom --lang -o --output -h --help -V --version"
    local settings="--formula --wall --local-ratio --rating --pattern"
    local design="--standard --service --method --roughness --temperature --c --n --exponent --zeta"
    local range="--vmin --vmax"
    local command="" k
    for ((k = 1; k < COMP_CWORD; k++)); do
        case ${COMP_WORDS[k]} in
        pipe | table | size | fill | batch | line | help)
            command=${COMP_WORDS[k]}
            break
            ;;
        esac
    done

    case $prev in
    --format)
        COMPREPLY=($(compgen -W "text csv json xlsx" -- "$cur"))
        return
        ;;
    --header)
        COMPREPLY=($(compgen -W "keys captions" -- "$cur"))
        return
        ;;
    --output-encoding)
        COMPREPLY=($(compgen -W "utf-8 gb18030 gbk" -- "$cur"))
        return
        ;;
    --lang)
        COMPREPLY=($(compgen -W "zh en" -- "$cur"))
        return
        ;;
    -o | --output)
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    --unit)
        COMPREPLY=($(compgen -W "m3/h m3/s l/s" -- "$cur"))
        return
        ;;
    --formula)
        COMPREPLY=($(compgen -W "shevelev hazen-williams" -- "$cur"))
        return
        ;;
    --rating)
        COMPREPLY=($(compgen -W "0.63 1.00" -- "$cur"))
        return
        ;;
    --mode)
        COMPREPLY=($(compgen -W "1 2 3 4 5" -- "$cur"))
        return
        ;;
    --delimiter)
        COMPREPLY=($(compgen -W ", ; tab" -- "$cur"))
        return
        ;;
    --encoding)
        COMPREPLY=($(compgen -W "utf-8 gb18030 gbk" -- "$cur"))
        return
        ;;
    --decimal)
        COMPREPLY=($(compgen -W ". ," -- "$cur"))
        return
        ;;
    --thousands)
        COMPREPLY=($(compgen -W ". , none" -- "$cur"))
        return
        ;;
    --standard)
        COMPREPLY=($(compgen -W "gb none" -- "$cur"))
        return
        ;;
    --service)
        COMPREPLY=($(compgen -W "sewage storm combined inlet pressure-sewer" -- "$cur"))
        return
        ;;
    --method)
        COMPREPLY=($(compgen -W "handbook colebrook hazen-williams chezy-manning" -- "$cur"))
        return
        ;;
    --connection)
        COMPREPLY=($(compgen -W "crown water" -- "$cur"))
        return
        ;;
    --profile)
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    --specific-flow | --kz | --rain | --return-period | --t1 | --start-depth | --min-cover)
        return
        ;;
    --exponent)
        COMPREPLY=($(compgen -W "1/6 pavlovsky" -- "$cur"))
        return
        ;;
    --roughness | --temperature | --c | --n | --zeta)
        return
        ;;
    --vmin | --vmax)
        COMPREPLY=($(compgen -W "none" -- "$cur"))
        return
        ;;
    --size | --flow | --length | --slope | --fill | --velocity | --flows | --slopes | \
        --sizes | --fills | --wall | --local-ratio | --pattern | --jobs)
        return
        ;;
    esac

    local options
    case $command in
    pipe) options="--size --flow --unit --length --slope --fill --velocity --mode $settings $design $range" ;;
    table) options="--flows --slopes --unit --sizes --fills --length $settings $design $range" ;;
    size) options="--flow --unit --vmin --vmax --fill --slope --sizes --length $settings $design" ;;
    fill) options="--size --slope --flow --pattern" ;;
    batch) options="--delimiter --encoding --decimal --thousands --unit --no-total --jobs $settings $design $range" ;;
    line) options="--service --specific-flow --kz --rain --return-period --t1 --start-depth --connection --min-cover --sizes --n --profile --delimiter --encoding" ;;
    help)
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        return
        ;;
    *)
        COMPREPLY=($(compgen -W "$commands $global" -- "$cur"))
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options $global" -- "$cur"))
    elif [[ $command == batch || $command == line ]]; then
        COMPREPLY=($(compgen -f -- "$cur"))
    elif [[ $command != fill ]]; then
        COMPREPLY=($(compgen -W "$materials" -- "$cur"))
    fi
}
complete -F _varnholt_calc varnholt-calc
